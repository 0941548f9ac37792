#pragma once
// The cars of one engine: every car controller from its creation to its destruction, and a slot
// for the player's car that the car's template fills. Lookups that run every frame (the chase
// camera's) read it instead of scanning every component.

#include <vector>

#include "platform/core/EngineSystem.h"

namespace dravoline {

class CarController;
class Engine;

class CarRegistry : public EngineSystem {
 public:
  // The engine's registry, made on first use.
  static CarRegistry& of(Engine& engine);

  // The player's car as a lookup of active objects sees it: the car in the slot while its
  // object is active, else the first car created with is_player set whose object is active.
  CarController* player() const;
  void set_player(CarController* car) { player_ = car; }

  const std::vector<CarController*>& cars() const { return cars_; }

 private:
  friend class CarController;
  void add(CarController& car);
  void remove(CarController& car);

  std::vector<CarController*> cars_;
  CarController* player_ = nullptr;
};

}  // namespace dravoline
