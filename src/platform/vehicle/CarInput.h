#pragma once

namespace dravoline {

// One car's driving input. A negative throttle brakes while the car rolls forwards and drives
// it backwards once it has (nearly) stopped, like the keyboard's down key.
struct CarInput {
  float throttle = 0;   // -1 … 1
  float steer = 0;      // -1 (left) … 1 (right)
  float brake = 0;      // 0 … 1
  float handbrake = 0;  // 0 … 1; above 0.5 the rear wheels lock
  // A person's on/off controls (keys, touch pads): the controller eases the wheel in, takes
  // lock off with speed and steadies the car until the handbrake throws a slide (see
  // CarController::assisted_lock_share). Drivers that steer by the car's state every frame (the
  // AI, the scripted players) leave it off and get what they ask.
  bool assisted = false;
};

}  // namespace dravoline
