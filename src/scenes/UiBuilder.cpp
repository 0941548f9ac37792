/*
 * Builds interface elements as objects that carry a placement and, on top of it, what they show.
 * Apart from the canvas, each element starts as a group made by ui_group, so placement is handled
 * in one spot. Objects belong to the tree of their parent, and the returned references let scene
 * code adjust them further.
 */
#include "scenes/UiBuilder.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace dravoline {

namespace {
// Copies the placement field by field, so a new field in Place has no effect until it is added
// here too.
void place(GameObject& o, const Place& p) {
  auto& rt = o.add_component<RectTransform>();
  rt.anchor = p.anchor;
  rt.offset = p.offset;
  rt.size = p.size;
  rt.pivot = p.pivot;
  rt.stretch = p.stretch;
  rt.stretch_width = p.stretch_width;
}
}  // namespace

GameObject& ui_canvas(Engine& engine, const std::string& name, int sort_order) {
  GameObject& c = engine.create(name);
  c.add_component<Canvas>().sort_order = sort_order;
  auto& rt = c.add_component<RectTransform>();
  // The canvas takes no Place; stretching gives its children the whole screen as their parent
  // rectangle.
  rt.stretch = true;
  return c;
}

GameObject& ui_group(GameObject& parent, const std::string& name, const Place& p) {
  GameObject& o = parent.engine().create(name, &parent);
  place(o, p);
  return o;
}

GameObject& ui_panel(GameObject& parent, const std::string& name, const Place& p,
                     const Vec4& color) {
  GameObject& o = ui_group(parent, name, p);
  auto& img = o.add_component<Image>();
  img.sprite = "panel";
  img.color = color;
  return o;
}

Text& ui_text(GameObject& parent, const std::string& name, const std::string& text, const Place& p,
              int font_size, const Vec4& color) {
  GameObject& o = ui_group(parent, name, p);
  auto& t = o.add_component<Text>();
  t.text = text;
  t.font_size = font_size;
  t.color = color;
  return t;
}

Image& ui_image(GameObject& parent, const std::string& name, const std::string& sprite,
                const Place& p, const Vec4& color) {
  GameObject& o = ui_group(parent, name, p);
  auto& img = o.add_component<Image>();
  img.sprite = sprite;
  img.color = color;
  return img;
}

Button& ui_button(GameObject& parent, const std::string& name, const std::string& label,
                  const Place& p, GameObject& target, const std::string& operation,
                  const Vec4& color) {
  GameObject& o = ui_group(parent, name, p);
  auto& img = o.add_component<Image>();
  img.sprite = "panel";
  img.color = color;
  auto& b = o.add_component<Button>();
  // The operation is bound by name, so it must match one that the target answers to; the compiler
  // cannot check it.
  b.bind(target, operation);
  // An empty label creates no "Text" child, so code that looks one up must allow for that.
  // Otherwise the font follows the button's height: 60 pixels give 25.2, cut to 25.
  if (!label.empty())
    ui_text(o, "Text", label, {{0.5f, 0.5f}, {0, 0}, p.size}, static_cast<int>(p.size.y * 0.42f));
  return b;
}

}  // namespace dravoline
