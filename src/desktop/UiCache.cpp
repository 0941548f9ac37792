#include "desktop/UiCache.h"

#include "desktop/UiRenderer.h"
#include "desktop/UiStamp.h"

namespace dravoline {

namespace {

constexpr const char* kVs = R"(#version 330 core
layout(location = 0) in vec2 a_position;
uniform vec2 u_screen;
void main() {
  gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// The texture has the window's size, so each pixel takes its own texel, unfiltered.
constexpr const char* kFs = R"(#version 330 core
uniform sampler2D u_ui;
out vec4 frag;
void main() { frag = texelFetch(u_ui, ivec2(gl_FragCoord.xy), 0); }
)";

}  // namespace

UiCache::UiCache() : program_(kVs, kFs) {
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glBindVertexArray(0);
  program_.use();
  glUniform1i(program_.uniform("u_ui"), 0);
}

UiCache::~UiCache() {
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

bool UiCache::update(UiRenderer& ui, const UiLayout& layout, const UiInteraction* interaction,
                     int width, int height) {
  const std::uint64_t stamp = ui_stamp(layout, interaction, width, height, &scratch_);
  if (valid_ && stamp == stamp_ && width == target_.width() && height == target_.height())
    return false;
  stamp_ = stamp;
  valid_ = true;
  held_.swap(scratch_);

  // Drawn over transparent black with the UI's usual blending, the texture holds the UI's colour
  // already multiplied by its coverage, and the coverage: copied over with (1, 1 − coverage) it
  // gives what drawing the UI straight onto the frame gives.
  target_.bind(width, height);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  coverage_.reset(width, height);
  ui.begin(width, height);
  ui.set_coverage(&coverage_);
  ui.draw(layout, interaction);
  ui.end();
  ui.set_coverage(nullptr);

  // The covered tiles, as one quad per run of them along a row.
  std::vector<float> v;
  const auto t = static_cast<float>(TileCoverage::kTile);
  for (int r = 0; r < coverage_.rows; ++r)
    for (int c = 0; c < coverage_.columns;) {
      if (!coverage_.marked(c, r)) {
        ++c;
        continue;
      }
      const int first = c;
      while (c < coverage_.columns && coverage_.marked(c, r)) ++c;
      const float x0 = static_cast<float>(first) * t, x1 = static_cast<float>(c) * t;
      const float y0 = static_cast<float>(r) * t, y1 = static_cast<float>(r + 1) * t;
      v.insert(v.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
    }
  vertices_ = static_cast<GLsizei>(v.size() / 2);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
               GL_STATIC_DRAW);
  return true;
}

void UiCache::composite(GLuint target) const {
  if (!valid_ || vertices_ == 0) return;
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, target_.width(), target_.height());
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.use();
  glUniform2f(program_.uniform("u_screen"), static_cast<float>(target_.width()),
              static_cast<float>(target_.height()));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, target_.texture());
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, vertices_);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

}  // namespace dravoline
