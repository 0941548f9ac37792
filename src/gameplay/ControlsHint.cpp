#include "gameplay/ControlsHint.h"

#include "gameplay/canvas_handler.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/vehicle/CarController.h"

namespace dravoline {

namespace {
// The run's memory of the hint, kept by the engine so that each engine (each run, each test)
// starts with the hint unseen.
struct HintSeen : EngineSystem {
  bool seen = false;
};

HintSeen& hint_seen(Engine& e) {
  if (auto* h = e.system<HintSeen>()) return *h;
  return e.add_system<HintSeen>();
}
}  // namespace

bool ControlsHint::seen(Engine& engine) {
  return hint_seen(engine).seen;
}

void ControlsHint::start() {
  if (seen(engine())) object().set_active(false);
}

void ControlsHint::update() {
  CarController* car =
      canvas_handler::instance ? canvas_handler::instance->player_controller() : nullptr;
  if (!car) return;
  const Vec3 p = car->object().position();
  // Metres driven on the ground; a teleport (a respawn) is no driving.
  if (tracking_) {
    const float step = glm::length(Vec3(p.x - last_.x, 0, p.z - last_.z));
    if (step < 5) driven_ += step;
  }
  last_ = p;
  tracking_ = true;
  if (driven_ >= drive_m) {
    hint_seen(engine()).seen = true;
    object().set_active(false);
  }
}

}  // namespace dravoline
