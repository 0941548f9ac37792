#pragma once
// Small helpers for building user-interface trees in scene code: canvases, panels, texts, images
// and buttons placed on the reference screen (1280×720 at 16:9; see RectTransform).

#include <string>

#include "platform/core/Math.h"

namespace dravoline {

class Button;
class Engine;
class GameObject;
class Image;
class Text;

struct Place {
  Vec2 anchor{0.5f, 0.5f};  // point in the parent's rect, 0…1 each way, y down
  Vec2 offset{0, 0};        // pixels from the anchor
  Vec2 size{100, 100};
  Vec2 pivot{0.5f, 0.5f};
  bool stretch = false;        // fill the parent (the whole screen for a canvas's child)
  bool stretch_width = false;  // as wide as the parent
};

// The whole screen, whatever its shape.
inline Place full_screen() {
  return {{0.5f, 0.5f}, {0, 0}, {1280, 720}, {0.5f, 0.5f}, true};
}

namespace ui_colors {
inline constexpr Vec4 kPanel{0.06f, 0.08f, 0.14f, 0.88f};
inline constexpr Vec4 kPanelSolid{0.06f, 0.08f, 0.14f, 1};  // for a panel over another panel
inline constexpr Vec4 kButton{0.16f, 0.36f, 0.78f, 1};
inline constexpr Vec4 kAccent{0.98f, 0.78f, 0.16f, 1};
inline constexpr Vec4 kDanger{0.84f, 0.18f, 0.16f, 1};
inline constexpr Vec4 kText{1, 1, 1, 1};
inline constexpr Vec4 kBlack{0, 0, 0, 1};
}  // namespace ui_colors

GameObject& ui_canvas(Engine& engine, const std::string& name, int sort_order = 0);
// An empty placed element (a group); shown or hidden as a whole.
GameObject& ui_group(GameObject& parent, const std::string& name, const Place& place);
GameObject& ui_panel(GameObject& parent, const std::string& name, const Place& place,
                     const Vec4& color = ui_colors::kPanel);
Text& ui_text(GameObject& parent, const std::string& name, const std::string& text,
              const Place& place, int font_size = 28, const Vec4& color = ui_colors::kText);
Image& ui_image(GameObject& parent, const std::string& name, const std::string& sprite,
                const Place& place, const Vec4& color = ui_colors::kText);
// A button with a label child named "Text"; a click calls `operation` on `target`.
Button& ui_button(GameObject& parent, const std::string& name, const std::string& label,
                  const Place& place, GameObject& target, const std::string& operation,
                  const Vec4& color = ui_colors::kButton);

}  // namespace dravoline
