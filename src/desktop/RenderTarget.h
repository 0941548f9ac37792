#pragma once
// An offscreen framebuffer with a colour texture (and a depth buffer when asked), resized on
// demand: the 3D view at a render scale, the minimap between its redraws, the UI between its
// changes.

#include <epoxy/gl.h>

#include "desktop/GlProgram.h"

namespace dravoline {

class RenderTarget {
 public:
  explicit RenderTarget(bool depth) : depth_(depth) {}
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // Binds it for drawing at this size (a new size reallocates, and leaves the contents undefined).
  void bind(int width, int height);
  // Draws its whole picture over a rect of the framebuffer `target` (x, y from the bottom left),
  // filtered when the sizes differ. A textured quad: the software rasteriser's blit converts
  // pixel by pixel on one thread, several times slower.
  void draw_to(GLuint target, int x, int y, int width, int height);

  // Frees its storage (before the GL context goes).
  void release();

  GLuint texture() const { return color_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void free_storage();

  bool depth_;
  GLuint fbo_ = 0, color_ = 0, depth_buffer_ = 0, vao_ = 0;
  GlProgram program_;
  int width_ = 0, height_ = 0;
};

}  // namespace dravoline
