#include "scenes/GamePlayScene.h"

#include <array>

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "scenes/UiBuilder.h"

namespace dravoline {

namespace {
// Until the city is built: loads the garage again.
class PlaceholderPlay : public Component {
 public:
  void Back_to_Garage() { engine().load_scene("Garage"); }
  std::span<const Operation> operations() const override {
    static constexpr std::array ops{op<&PlaceholderPlay::Back_to_Garage>("Back_to_Garage")};
    return ops;
  }
};
}  // namespace

void build_gameplay_scene(Engine& e) {
  GameObject& ctl = e.create("canvas_handler");
  ctl.add_component<PlaceholderPlay>();
  GameObject& cam = e.create("Main Camera");
  cam.set_tag("MainCamera");
  cam.add_component<Camera>();
  GameObject& canvas = ui_canvas(e, "Canvas");
  ui_text(canvas, "notice", "The city opens soon", {{0.5f, 0.5f}, {0, 0}, {800, 60}}, 40);
  ui_button(canvas, "Back_to_Garage", "Garage", {{0.5f, 1}, {0, -80}, {220, 70}}, ctl,
            "Back_to_Garage");
}

}  // namespace dravoline
