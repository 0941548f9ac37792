/*
 * Lays five translucent touch pads over the driving display and hands their press areas to one
 * TouchDriving, whose play pointer is left for the caller to set through the returned reference.
 */
#include "scenes/DrivingControls.h"

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/PressArea.h"
#include "progress/Texts.h"
#include "scenes/UiBuilder.h"
#include "world/TouchDriving.h"

namespace dravoline {

namespace {
// The press area sits on the panel's own object, while the label is a child of the same size,
// centred on it.
PressArea& pad(GameObject& parent, const char* name, const std::string& label, const Place& place,
               const Vec4& color) {
  Image& img = ui_image(parent, name, "panel", place, color);
  ui_text(img.object(), "Text", label, {{0.5f, 0.5f}, {0, 0}, place.size}, 30);
  return img.object().add_component<PressArea>();
}
}  // namespace

TouchDriving& build_driving_controls(GameObject& hud) {
  GameObject& group = ui_group(hud, "driving_controls", full_screen());
  auto& touch = group.add_component<TouchDriving>();
  const Vec4 pad_color{1, 1, 1, 0.18f};
  // Offsets run from the bottom-left corner to the pad's centre, so this pad spans x 30 to 150 and
  // the right one 170 to 290.
  touch.left = &pad(group, "steer_left", progress::text("common.arrow_left"),
                    {{0, 1}, {90, -90}, {120, 120}}, pad_color);
  touch.right = &pad(group, "steer_right", progress::text("common.arrow_right"),
                     {{0, 1}, {230, -90}, {120, 120}}, pad_color);
  touch.throttle = &pad(group, "throttle", progress::text("common.go"),
                        {{1, 1}, {-90, -100}, {120, 150}}, pad_color);
  touch.brake = &pad(group, "brake", progress::text("controls.brk"),
                     {{1, 1}, {-230, -80}, {120, 110}}, pad_color);
  // Its lower edge is 190 above the screen's bottom, which clears the throttle's top at 175.
  touch.handbrake = &pad(group, "handbrake", progress::text("controls.hb"),
                         {{1, 1}, {-160, -230}, {120, 80}}, pad_color);
  return touch;
}

}  // namespace dravoline
