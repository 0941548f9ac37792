#pragma once
// GLSL of the scene renderer: per-vertex (vertex-lit) and per-pixel (forward) lighting share one
// lighting function, so both paths light alike and differ only in where it runs. The specular
// power is multiplied out: software rasterisers pay dearly for pow().

namespace dravoline::scene_shaders {

#define DRAVOLINE_SCENE_INPUTS                                                                    \
  "layout(location = 0) in vec3 a_position;\n"                                                    \
  "layout(location = 1) in vec3 a_normal;\n"                                                      \
  "layout(location = 2) in float a_shade;\n"                                                      \
  "layout(location = 3) in vec4 i_col0;\n"                                                        \
  "layout(location = 4) in vec4 i_col1;\n"                                                        \
  "layout(location = 5) in vec4 i_col2;\n"                                                        \
  "layout(location = 6) in vec4 i_col3;\n"                                                        \
  "layout(location = 7) in vec4 i_color;\n"                                                       \
  "layout(location = 8) in float i_emission;\n"                                                   \
  "uniform mat4 u_view_proj;\n"                                                                   \
  "vec3 world_normal(mat4 m, vec3 n) {\n"                                                         \
  "  vec3 s = vec3(dot(m[0].xyz, m[0].xyz), dot(m[1].xyz, m[1].xyz), dot(m[2].xyz, m[2].xyz));\n" \
  "  return normalize(mat3(m) * (n / max(s, vec3(1e-8))));\n"                                     \
  "}\n"

#define DRAVOLINE_SCENE_LIGHTING                                                                 \
  "uniform vec3 u_light_dir;\n"                                                                  \
  "uniform vec3 u_eye;\n"                                                                        \
  "uniform float u_fog_density;\n"                                                               \
  "const vec3 kLight = vec3(1.0, 0.96, 0.88);\n"                                                 \
  "const vec3 kSky = vec3(0.42, 0.48, 0.58);\n"                                                  \
  "const vec3 kGround = vec3(0.22, 0.20, 0.18);\n"                                               \
  "const vec3 kFog = vec3(0.62, 0.74, 0.86);\n"                                                  \
  "vec3 half_vector(vec3 world) { return normalize(normalize(u_eye - world) + u_light_dir); }\n" \
  "vec3 ambient_of(vec3 n) { return mix(kGround, kSky, n.y * 0.5 + 0.5); }\n"                    \
  "vec3 shade_sun(vec3 albedo, vec3 n, vec3 h, float emission, float sun) {\n"                   \
  "  float diffuse = max(dot(n, u_light_dir), 0.0) * sun;\n"                                     \
  "  float s1 = max(dot(n, h), 0.0), s2 = s1 * s1, s4 = s2 * s2, s8 = s4 * s4;\n"                \
  "  float specular = diffuse > 0.0 ? s8 * s8 * s8 * 0.2 : 0.0;\n"                               \
  "  vec3 lit = albedo * (ambient_of(n) + kLight * diffuse) + kLight * specular;\n"              \
  "  return mix(lit, albedo * (1.0 + emission), emission);\n"                                    \
  "}\n"                                                                                          \
  "vec3 shade(vec3 albedo, vec3 n, vec3 h, float emission) { return shade_sun(albedo, n, h, "    \
  "emission, 1.0); }\n"                                                                          \
  "float fog(vec3 world) { return 1.0 - exp(-distance(world, u_eye) * u_fog_density); }\n"

inline constexpr const char* kVertexLitVs =
    "#version 330 core\n" DRAVOLINE_SCENE_INPUTS DRAVOLINE_SCENE_LIGHTING
    "out vec4 v_color;\n"
    "out float v_fog;\n"
    "void main() {\n"
    "  mat4 m = mat4(i_col0, i_col1, i_col2, i_col3);\n"
    "  vec4 w = m * vec4(a_position, 1.0);\n"
    "  v_color = vec4(shade(i_color.rgb * a_shade, world_normal(m, a_normal), half_vector(w.xyz), "
    "i_emission),\n"
    "                 i_color.a);\n"
    "  v_fog = fog(w.xyz);\n"
    "  gl_Position = u_view_proj * w;\n"
    "}\n";

inline constexpr const char* kVertexLitFs =
    "#version 330 core\n"
    "const vec3 kFog = vec3(0.62, 0.74, 0.86);\n"
    "in vec4 v_color;\n"
    "in float v_fog;\n"
    "out vec4 frag;\n"
    "void main() { frag = vec4(mix(v_color.rgb, kFog, v_fog), v_color.a); }\n";

// The half vector varies slowly across a face, so it is interpolated from the vertices; the
// lighting and the fog (which must not be interpolated over a large ground plane) are per pixel.
// Boxes and planes are faceted: each face has one normal and one colour, so the faceted variant
// takes them from a face's vertex instead of interpolating (and renormalising) them at every
// pixel, which a software rasteriser pays for; it lights the same.
// The ground variant (the ground, streets, paint, pavements: flat, low, matte) is faceted and has
// no highlight, so all of a face's lighting but the sun's shadow is worked out at its vertices
// and a pixel pays only for the shadow map and the fog: the ground fills most of the picture.
#define DRAVOLINE_FORWARD_VARIANT \
  "#ifdef GROUND\n"               \
  "#define FACETED 1\n"           \
  "#endif\n"                      \
  "#ifdef FACETED\n"              \
  "#define FACE flat\n"           \
  "#else\n"                       \
  "#define FACE\n"                \
  "#endif\n"

inline constexpr const char* kForwardVs =
    DRAVOLINE_FORWARD_VARIANT DRAVOLINE_SCENE_INPUTS DRAVOLINE_SCENE_LIGHTING
    "out vec3 v_world;\n"
    "FACE out vec3 v_normal;\n"
    "#ifdef GROUND\n"
    // What the face gives without the sun, and what the sun adds where it reaches.
    "flat out vec3 v_shade;\n"
    "flat out vec3 v_sunlit;\n"
    "#else\n"
    "out vec3 v_half;\n"
    "FACE out vec4 v_color;\n"
    "FACE out float v_emission;\n"
    "#endif\n"
    // Where the point lies in the sun's shadow map; linear across a face (the sun's view is
    // orthographic), so worked out per vertex. Taken a little off the surface along its normal,
    // so that a face does not shadow itself; beyond the sun's depth range it is lit.
    "uniform mat4 u_shadow_matrix;\n"
    "out vec3 v_shadow;\n"
    "void main() {\n"
    "  mat4 m = mat4(i_col0, i_col1, i_col2, i_col3);\n"
    "  vec4 w = m * vec4(a_position, 1.0);\n"
    "  v_world = w.xyz;\n"
    "  v_normal = world_normal(m, a_normal);\n"
    "  v_shadow = (u_shadow_matrix * vec4(w.xyz + v_normal * 0.08, 1.0)).xyz;\n"
    "  v_shadow.z = min(v_shadow.z, 1.0);\n"
    "  vec3 albedo = i_color.rgb * a_shade;\n"
    "#ifdef GROUND\n"
    "  float e = i_emission;\n"
    "  v_shade = albedo * ambient_of(v_normal) * (1.0 - e) + albedo * (1.0 + e) * e;\n"
    "  v_sunlit = albedo * kLight * max(dot(v_normal, u_light_dir), 0.0) * (1.0 - e);\n"
    "#else\n"
    "  v_half = half_vector(w.xyz);\n"
    "  v_color = vec4(albedo, i_color.a);\n"
    "  v_emission = i_emission;\n"
    "#endif\n"
    "  gl_Position = u_view_proj * w;\n"
    "}\n";

inline constexpr const char* kForwardFs = DRAVOLINE_FORWARD_VARIANT DRAVOLINE_SCENE_LIGHTING
    "in vec3 v_world;\n"
    "FACE in vec3 v_normal;\n"
    "#ifdef GROUND\n"
    "flat in vec3 v_shade;\n"
    "flat in vec3 v_sunlit;\n"
    "#else\n"
    "in vec3 v_half;\n"
    "FACE in vec4 v_color;\n"
    "FACE in float v_emission;\n"
    "#endif\n"
    "out vec4 frag;\n"
    // The sun's shadow map: depth seen from the sun, compared in hardware (2×2 filtered), read
    // only where the sun could light the surface at all. Beyond its edges the border reads as lit.
    "uniform sampler2DShadow u_shadow_map;\n"
    "in vec3 v_shadow;\n"
    "void main() {\n"
    "#ifdef FACETED\n"
    "  vec3 n = v_normal;\n"
    "#else\n"
    "  vec3 n = normalize(v_normal);\n"
    "#endif\n"
    "  float sun = dot(n, u_light_dir) > 0.0 ? textureLod(u_shadow_map, v_shadow, 0.0) : 0.0;\n"
    "#ifdef GROUND\n"
    "  frag = vec4(mix(v_shade + v_sunlit * sun, kFog, fog(v_world)), 1.0);\n"
    "#else\n"
    "  vec3 c = shade_sun(v_color.rgb, n, normalize(v_half), v_emission, sun);\n"
    "  frag = vec4(mix(c, kFog, fog(v_world)), v_color.a);\n"
    "#endif\n"
    "}\n";

// Heads of the variants of the forward shaders.
inline constexpr const char* kSmooth = "#version 330 core\n";
inline constexpr const char* kFaceted = "#version 330 core\n#define FACETED 1\n";
inline constexpr const char* kGround = "#version 330 core\n#define GROUND 1\n";

// Lens flares: camera-facing quads added onto the picture, pulled towards the eye by their size
// so the lamp that they surround does not cut them, and faded by the fog like what they light.
inline constexpr const char* kFlareVs =
    "#version 330 core\n"
    "layout(location = 0) in vec2 a_corner;\n"
    "layout(location = 1) in vec4 i_centre_size;\n"
    "layout(location = 2) in vec4 i_color;\n"
    "uniform mat4 u_view_proj;\n"
    "uniform vec3 u_right;\n"
    "uniform vec3 u_up;\n"
    "uniform vec3 u_eye;\n"
    "uniform float u_fog_density;\n"
    "out vec2 v_corner;\n"
    "out vec3 v_color;\n"
    "void main() {\n"
    "  vec3 c = i_centre_size.xyz;\n"
    "  float s = i_centre_size.w;\n"
    "  float d = distance(c, u_eye);\n"
    "  vec3 towards_eye = d > 1e-4 ? (u_eye - c) / d : vec3(0.0);\n"
    "  vec3 p = c + towards_eye * min(s, d * 0.5) + (u_right * a_corner.x + u_up * a_corner.y) * "
    "s;\n"
    "  v_corner = a_corner;\n"
    "  v_color = i_color.rgb * i_color.a * exp(-d * u_fog_density);\n"
    "  gl_Position = u_view_proj * vec4(p, 1.0);\n"
    "}\n";

inline constexpr const char* kFlareFs =
    "#version 330 core\n"
    "in vec2 v_corner;\n"
    "in vec3 v_color;\n"
    "out vec4 frag;\n"
    "void main() {\n"
    "  float r2 = dot(v_corner, v_corner);\n"
    "  if (r2 >= 1.0) discard;\n"
    "  float halo = (1.0 - r2) * (1.0 - r2);\n"
    "  float core = max(1.0 - r2 * 5.0, 0.0);\n"
    "  frag = vec4(v_color * halo * 1.3 + v_color * core * 0.4 + vec3(core * 0.6), 1.0);\n"
    "}\n";

// The shadow map's depth pass: only where the casters are, nothing shaded.
inline constexpr const char* kShadowDepthVs =
    "#version 330 core\n" DRAVOLINE_SCENE_INPUTS
    "void main() {\n"
    "  mat4 m = mat4(i_col0, i_col1, i_col2, i_col3);\n"
    "  gl_Position = u_view_proj * (m * vec4(a_position, 1.0));\n"
    "}\n";
inline constexpr const char* kShadowDepthFs =
    "#version 330 core\n"
    "void main() {}\n";

#undef DRAVOLINE_FORWARD_VARIANT
#undef DRAVOLINE_SCENE_INPUTS
#undef DRAVOLINE_SCENE_LIGHTING

inline constexpr float kSkyColor[3] = {0.62f, 0.74f, 0.86f};

}  // namespace dravoline::scene_shaders
