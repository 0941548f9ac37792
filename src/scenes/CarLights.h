#pragma once

namespace dravoline {

class GameObject;

// Adds the siren component to a car built by build_car_model: its roof lights in pattern order,
// the car's flash pattern and a looping siren source (silent outside the play scene); and its
// rear lamps (CarLamps: brighter tail lamps while braking, reverse lamps while backing up).
void add_car_lights(GameObject& car, int index);

}  // namespace dravoline
