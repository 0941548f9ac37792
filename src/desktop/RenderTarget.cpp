/*
 * Keeps an offscreen framebuffer and draws its colour texture, stretched as needed, into a
 * rectangle of another framebuffer. The caller binds it, renders the scene, then calls draw_to.
 * Storage is rebuilt only when the size changes, while the shader and vertex array are made on the
 * first draw_to. Every call that reaches GL, the destructor's included, needs the context current.
 */
#include "desktop/RenderTarget.h"

#include <stdexcept>

namespace dravoline {

namespace {

// A quad over the whole viewport from the vertex number alone.
constexpr const char* kVs = R"(#version 330 core
out vec2 v_uv;
void main() {
  v_uv = vec2(gl_VertexID & 1, gl_VertexID >> 1);
  gl_Position = vec4(v_uv * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kFs = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_picture;
out vec4 frag;
void main() { frag = texture(u_picture, v_uv); }
)";

}  // namespace

RenderTarget::~RenderTarget() {
  release();
}

// Zeroed names make a second release harmless and let bind and draw_to build everything again.
void RenderTarget::release() {
  free_storage();
  if (vao_) glDeleteVertexArrays(1, &vao_);
  vao_ = 0;
  program_ = GlProgram();
}

void RenderTarget::free_storage() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteTextures(1, &color_);
  if (depth_buffer_) glDeleteRenderbuffers(1, &depth_buffer_);
  fbo_ = color_ = depth_buffer_ = 0;
  width_ = height_ = 0;
}

void RenderTarget::bind(int width, int height) {
  if (!fbo_ || width != width_ || height != height_) {
    free_storage();
    width_ = width;
    height_ = height;
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps; with only level 0 uploaded, the texture would
    // be incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The default wrap mode repeats, which would blend opposite edges along the border.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    if (depth_) {
      glGenRenderbuffers(1, &depth_buffer_);
      glBindRenderbuffer(GL_RENDERBUFFER, depth_buffer_);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                depth_buffer_);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      throw std::runtime_error("no offscreen framebuffer");
  }
  // Also needed when the storage is reused, as another framebuffer may be bound by then.
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, width, height);
}

void RenderTarget::draw_to(GLuint target, int x, int y, int width, int height) {
  if (!program_.id()) {
    program_ = GlProgram(kVs, kFs);
    glGenVertexArrays(1, &vao_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(x, y, width, height);
  // These stay off afterwards, so later passes must enable what they need.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  program_.use();
  glActiveTexture(GL_TEXTURE0);
  // target must not be this object's own framebuffer: reading a texture while drawing into it is
  // undefined.
  glBindTexture(GL_TEXTURE_2D, color_);
  glUniform1i(program_.uniform("u_picture"), 0);
  // The core profile needs a vertex array bound even though the shader reads no attributes.
  glBindVertexArray(vao_);
  // Vertices 0 to 3 give (0, 0), (1, 0), (0, 1) and (1, 1), the order a strip needs to cover the
  // rectangle.
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glBindVertexArray(0);
}

}  // namespace dravoline
