#pragma once
// The drawn UI kept in a texture of the window's size, drawn again only when its stamp (see
// UiStamp.h) changes, and copied over each frame only on the tiles that it covers. It holds the
// pictures it was drawn with, so that no new picture can take an old one's address while the
// stamp still names it.

#include <cstdint>
#include <vector>

#include "desktop/GlProgram.h"
#include "desktop/RenderTarget.h"
#include "desktop/TileCoverage.h"
#include "platform/ui/Texture.h"

namespace dravoline {

class UiInteraction;
class UiLayout;
class UiRenderer;

class UiCache {
 public:
  UiCache();
  ~UiCache();
  UiCache(const UiCache&) = delete;
  UiCache& operator=(const UiCache&) = delete;

  // Draws the layout into the texture if anything it shows changed. True when it drew.
  bool update(UiRenderer& ui, const UiLayout& layout, const UiInteraction* interaction, int width,
              int height);
  // Copies the UI over the framebuffer `target` (of the size last updated).
  void composite(GLuint target) const;
  // Forgets the picture: the next update draws.
  void invalidate() { valid_ = false; }

 private:
  RenderTarget target_{false};
  GlProgram program_;
  GLuint vao_ = 0, vbo_ = 0;
  GLsizei vertices_ = 0;
  TileCoverage coverage_;
  std::uint64_t stamp_ = 0;
  bool valid_ = false;
  std::vector<TextureRef> held_, scratch_;
};

}  // namespace dravoline
