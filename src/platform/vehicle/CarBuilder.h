#pragma once
// Puts a drivable car together on an object (a car template's root): a Rigidbody, a body box
// collider and its mesh, a trigger child for the game's zones, four wheel children with meshes,
// an AudioSource and the CarController.

#include "platform/vehicle/CarBlueprint.h"

namespace dravoline {

class CarController;
class GameObject;

class CarBuilder {
 public:
  static CarController& build(GameObject& root, const CarBlueprint& bp = {});
};

}  // namespace dravoline
