#include "gameplay/trackActivation.h"

#include <array>
#include <charconv>

#include "gameplay/canvas_handler.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/CarController.h"
#include "progress/Tags.h"

namespace dravoline {

// The whole string must be a number: "2" gives 2, while "2b" and an empty name give 0.
int trackActivation::parse_track(const std::string& s) {
  int n = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  return ec == std::errc() && ptr == s.data() + s.size() ? n : 0;
}

void trackActivation::start() {
  name = object().name();
}

void trackActivation::on_trigger_enter(Collider& other) {
  if (!enabled() || !other.object().compare_tag(progress::kPlayerColliderTag)) return;
  canvas_handler* ctl = canvas_handler::instance;
  // The panel is shared with the missions: while one runs or has its panel up, the track waits.
  // The claim holds the follow camera too.
  if (!ctl || !ctl->claim_track_panel(object(), parse_track(name))) return;
  ctl->Mission_Assign_sound();
  if (auto* car = other.object().root().get_component<CarController>()) car->engine_stop();
  invoke<&trackActivation::Lateron>(2.0);
}

void trackActivation::Lateron() {
  no = parse_track(name);
  if (canvas_handler::instance) canvas_handler::instance->open_claimed_track_panel(no);
}

std::span<const Operation> trackActivation::operations() const {
  static constexpr std::array ops{op<&trackActivation::Lateron>("Lateron")};
  return ops;
}

}  // namespace dravoline
