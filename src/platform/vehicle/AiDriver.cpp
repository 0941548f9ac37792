#include "platform/vehicle/AiDriver.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/vehicle/CarController.h"

namespace dravoline {

namespace {
AiDriver::ResetHook& default_reset() {
  static AiDriver::ResetHook hook;
  return hook;
}
const std::array<Operation, 1> kOperations = {op<&AiDriver::reset_route>("reset_route")};
}  // namespace

void AiDriver::set_default_reset(ResetHook hook) {
  default_reset() = std::move(hook);
}

std::span<const Operation> AiDriver::operations() const {
  return kOperations;
}

CarController* AiDriver::car() const {
  return object().get_component<CarController>();
}

void AiDriver::reset_route() {
  next_ = 0;
  reached_ = 0;
  finished_ = false;
}

void AiDriver::fixed_update() {
  CarController* c = car();
  if (!c || !c->is_active_and_enabled()) return;
  GameObject& self = object();
  while (!finished_ && next_ < waypoints.size() && !waypoints[next_])
    ++next_;  // holes in the route
  if (finished_ || next_ >= waypoints.size()) {
    finished_ = !waypoints.empty();
    c->set_external_input({0, 0, 1, 0});
    return;
  }
  const Vec3 local = self.inverse_transform_point(waypoints[next_]->position());
  if (std::hypot(local.x, local.z) < reach_radius) {
    ++reached_;
    if (++next_ >= waypoints.size()) {
      if (loop) {
        next_ = 0;
      } else {
        finished_ = true;
        c->set_external_input({0, 0, 1, 0});
        return;
      }
    }
  }
  const Vec3 aim = self.inverse_transform_point(waypoints[next_]->position());
  const float angle = std::atan2(aim.x, aim.z) * kRad2Deg;  // positive: to the right
  const float wanted =
      target_speed_kmh * (1 - corner_slowdown * std::min(1.0f, std::abs(angle) / 60));
  const float v = c->speed_kmh();
  CarInput in;
  in.steer = std::clamp(angle / 20, -1.0f, 1.0f);
  if (v < wanted)
    in.throttle = std::clamp((wanted - v) / 10, 0.2f, 1.0f);
  else
    in.brake = std::clamp((v - wanted) / 15, 0.0f, 1.0f);
  c->set_external_input(in);
}

void AiDriver::on_disable() {
  if (CarController* c = car()) c->clear_external_input();
  reset_route();
  if (object().destroyed()) return;  // going away: there is no next attempt
  if (on_reset)
    on_reset(*this);
  else if (default_reset())
    default_reset()(*this);
}

}  // namespace dravoline
