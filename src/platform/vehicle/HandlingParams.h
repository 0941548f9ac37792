#pragma once

namespace dravoline {

// How the cars handle: tyre grip, assists and feel. The handling modes are presets of these;
// mode 5 uses values set by the customization panel.
struct HandlingParams {
  float front_grip = 1.0f;         // peak friction coefficient of the front tyres
  float rear_grip = 1.0f;          // the same for the rear tyres
  float peak_slip_deg = 8;         // slip angle of the largest sideways force
  float full_slide_deg = 25;       // slip angle from which a tyre keeps only its slide grip
  float front_slide_grip = 0.85f;  // share of the peak a fully sliding front tyre keeps
  float rear_slide_grip = 0.85f;   // the same at the rear
  float spin_grip = 0.85f;         // share of the peak a spinning or locked tyre keeps
  float handbrake_grip = 0.6f;     // friction of the locked rear wheels, share of the peak
  float combined_grip = 0.9f;      // 1: a tyre at its limit along its heading has no side grip left
  float power = 1;                 // drive force multiplier
  float steer_range = 1;           // multiplies the car's largest steering angle
  float steer_falloff = 0.5f;      // at 100 km/h the steering angle is 1 / (1 + falloff)
  float counter_steer = 0;         // share of the drift angle the front wheels follow by themselves
  float stability = 0;             // yaw damping towards the steered yaw rate, 1/s
  float spin_guard_deg = 0;        // drift angle past which the car is turned back (0: off)
  float force_height = 0.3f;       // tyre forces act at 0: the ground … 1: centre-of-mass height
  float anti_roll = 5000;          // N per m of compression difference, per axle
  float downforce = 0;             // N per (m/s)^2
  bool traction_control = false;   // drive never exceeds the grip
  bool abs = false;                // brakes never lock the wheels
};

}  // namespace dravoline
