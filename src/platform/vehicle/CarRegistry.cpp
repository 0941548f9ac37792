/*
 * Keeps unowned pointers to the engine's cars in creation order and finds the player's car among
 * them. Each controller adds itself on creation and removes itself on destruction.
 */
#include "platform/vehicle/CarRegistry.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/vehicle/CarController.h"

namespace dravoline {

namespace {
bool visible(const CarController& c) {
  const GameObject& o = c.object();
  return c.is_player && o.active_in_hierarchy() && !o.destroyed();
}
}  // namespace

CarRegistry& CarRegistry::of(Engine& engine) {
  if (auto* r = engine.system<CarRegistry>()) return *r;
  return engine.add_system<CarRegistry>();
}

CarController* CarRegistry::player() const {
  if (player_ && visible(*player_)) return player_;
  for (CarController* c : cars_)
    if (visible(*c)) return c;
  return nullptr;
}

void CarRegistry::add(CarController& car) {
  if (std::find(cars_.begin(), cars_.end(), &car) == cars_.end()) cars_.push_back(&car);
}

void CarRegistry::remove(CarController& car) {
  // The slot is cleared together with the list entry, otherwise player() would read a destroyed
  // car.
  std::erase(cars_, &car);
  if (player_ == &car) player_ = nullptr;
}

}  // namespace dravoline
