#pragma once
// GLSL of the UI renderer. Sprites are distance fields evaluated per pixel, so they stay sharp
// at any window size. The fragment shader comes in variants, chosen per sprite: a software
// rasteriser runs every branch of a shader for every pixel, so panels and text must not pay for
// the stars' and the wheel's distance fields.

namespace dravoline::ui_shaders {

inline constexpr const char* kVs = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_size;
layout(location = 4) in vec4 a_params;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_size;
flat out vec4 v_params;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_size = a_size;
  v_params = a_params;
  gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// Preceded by the version line and one of the defines below.
inline constexpr const char* kFsBody = R"(
in vec2 v_uv;
in vec4 v_color;
in vec2 v_size;
flat in vec4 v_params;
uniform sampler2D u_atlas;
uniform sampler2D u_picture;
out vec4 frag;

const float kTau = 6.28318530718;

float coverage(float d) { return clamp(0.5 - d / max(fwidth(d), 1e-4), 0.0, 1.0); }

float sd_round_box(vec2 p, vec2 half_size, float r) {
  vec2 q = abs(p) - half_size + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

float sd_box(vec2 p, vec2 half_size) { return sd_round_box(p, half_size, 0.0); }

// Five-pointed star pointing up (y up), outer radius r, inner ratio rf.
float sd_star5(vec2 p, float r, float rf) {
  const vec2 k1 = vec2(0.809016994375, -0.587785252292);
  const vec2 k2 = vec2(-k1.x, k1.y);
  p.x = abs(p.x);
  p -= 2.0 * max(dot(k1, p), 0.0) * k1;
  p -= 2.0 * max(dot(k2, p), 0.0) * k2;
  p.x = abs(p.x);
  p.y -= r;
  vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0, 1);
  float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
  return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}

float sd_triangle(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
  vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
  vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
  vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
  vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
  vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
  float s = sign(e0.x * e2.y - e0.y * e2.x);
  vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                   vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
               vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
  return -sqrt(d.x) * sign(d.y);
}

// A ring with six spokes and a hub: the drift meter's wheel, whose turning shows.
float sd_wheel(vec2 p, float r) {
  float len = length(p);
  float ring = abs(len - r * 0.84) - r * 0.14;
  float sector = kTau / 6.0;
  float a = mod(atan(p.y, p.x) + sector * 0.5, sector) - sector * 0.5;
  float spoke = max(abs(len * sin(a)) - r * 0.07, len - r * 0.8);
  return min(min(ring, spoke), len - r * 0.2);
}

void main() {
  int shape = int(v_params.x + 0.5);
  int fill = int(v_params.y + 0.5);
  vec2 p = (v_uv - 0.5) * v_size;  // pixels from the centre, y down
  float r = min(v_size.x, v_size.y) * 0.5;
  vec4 c = v_color;
  float a = 1.0;
#if defined(UI_PLAIN)
  if (shape == 1) a = coverage(sd_round_box(p, v_size * 0.5, v_params.w));
  else if (shape == 5) a = coverage(length(p) - r);
#elif defined(UI_GLYPH)
  a = texture(u_atlas, v_uv).r;
#elif defined(UI_PICTURE)
  c *= texture(u_picture, v_uv);
#else
  if (shape == 1) a = coverage(sd_round_box(p, v_size * 0.5, v_params.w));
  else if (shape == 2) a = coverage(sd_star5(vec2(p.x, -p.y), r, 0.45));
  else if (shape == 3) a = coverage(sd_wheel(p, r));
  else if (shape == 4) {
    vec2 hs = v_size * 0.5;
    float head = sd_triangle(p, vec2(0.0, -hs.y), vec2(hs.x, 0.05 * hs.y), vec2(-hs.x, 0.05 * hs.y));
    float shaft = sd_box(p - vec2(0.0, hs.y * 0.5), vec2(hs.x * 0.32, hs.y * 0.5));
    a = coverage(min(head, shaft));
  } else if (shape == 5) a = coverage(length(p) - r);
  else if (shape == 6) a = texture(u_atlas, v_uv).r;
  else if (shape == 7) c *= texture(u_picture, v_uv);
#endif

  if (fill == 1 && v_uv.x > v_params.z) discard;
#if defined(UI_ANY)
  if (fill == 2) {
    vec2 q = v_uv - 0.5;
    float ang = atan(q.x, -q.y);  // clockwise from the top
    if (ang < 0.0) ang += kTau;
    if (ang / kTau > v_params.z) discard;
  }
#endif
  frag = vec4(c.rgb, c.a * a);
  if (frag.a <= 0.002) discard;
}
)";

// The variants: plain rects, panels and circles with a horizontal fill; glyphs; raw images; and
// any sprite with any fill (stars, the wheel, arrows, radial fills).
inline constexpr const char* kFsPlain = "#version 330 core\n#define UI_PLAIN 1\n";
inline constexpr const char* kFsGlyph = "#version 330 core\n#define UI_GLYPH 1\n";
inline constexpr const char* kFsPicture = "#version 330 core\n#define UI_PICTURE 1\n";
inline constexpr const char* kFsAny = "#version 330 core\n#define UI_ANY 1\n";

}  // namespace dravoline::ui_shaders
