#include "platform/vehicle/VehicleSettings.h"

#include <algorithm>
#include <array>

#include "platform/core/Engine.h"

namespace dravoline {

namespace {

// What each mode sets (fields not named keep the HandlingParams defaults):
//
// | mode            | grip F/R  | slide R | spin | comb. | hand- | power | steer | counter | stab- | spin  | force  | anti- | down- | TCS | ABS |
// |                 |           |         | grip | grip  | brake |       | range | steer   | ility | guard | height | roll  | force |     |     |
// | 0 simulator     | 1.00/1.00 | 0.85    | 0.85 | 0.90  | 0.60  | 1.0   | 1.0   | 0       | 0     | off   | 0.3    | 4000  | 0     | no  | no  |
// | 1 racing        | 1.20/1.20 | 0.90    | 0.90 | 0.85  | 0.60  | 1.1   | 1.0   | 0       | 1     | off   | 0.4    | 8000  | 1.0   | yes | yes |
// | 2 semi-arcade   | 1.15/1.20 | 0.90    | 0.90 | 0.85  | 0.50  | 1.1   | 1.1   | 0.1     | 3     | 45°   | 0.6    | 8000  | 0.5   | yes | yes |
// | 3 drift         | 1.05/0.95 | 0.75    | 0.75 | 0.70  | 0.35  | 1.2   | 1.3   | 0.5     | 0     | 45°   | 0.5    | 6000  | 0.3   | no  | yes |
// | 4 fun           | 1.30/1.35 | 0.95    | 0.95 | 0.80  | 0.50  | 1.3   | 1.1   | 0.2     | 4     | 40°   | 0.8    | 12000 | 0.5   | yes | yes |
//
// Drift: the rear grips less than the front and keeps less once it slides, wheelspin costs it
// most of its side grip, so throttle pushes the tail out and lifting brings it back; the front
// wheels follow half the drift angle by themselves, steer further, and past 45° the car is
// turned back, so a slide is held with throttle and counter-steer.
// The presets read best laid out by hand.
// clang-format off
HandlingParams preset(int mode) {
  switch (mode) {
    case VehicleSettings::simulator:
      return {.front_grip = 1.0f, .rear_grip = 1.0f, .rear_slide_grip = 0.85f, .spin_grip = 0.85f,
              .handbrake_grip = 0.6f, .combined_grip = 0.9f, .power = 1.0f, .force_height = 0.3f,
              .anti_roll = 4000};
    case VehicleSettings::racing:
      return {.front_grip = 1.2f, .rear_grip = 1.2f, .front_slide_grip = 0.9f, .rear_slide_grip = 0.9f,
              .spin_grip = 0.9f, .handbrake_grip = 0.6f, .combined_grip = 0.85f, .power = 1.1f,
              .stability = 1, .force_height = 0.4f, .anti_roll = 8000, .downforce = 1.0f,
              .traction_control = true, .abs = true};
    case VehicleSettings::semi_arcade:
      return {.front_grip = 1.15f, .rear_grip = 1.2f, .front_slide_grip = 0.9f, .rear_slide_grip = 0.9f,
              .spin_grip = 0.9f, .handbrake_grip = 0.5f, .combined_grip = 0.85f, .power = 1.1f,
              .steer_range = 1.1f, .counter_steer = 0.1f, .stability = 3, .spin_guard_deg = 45,
              .force_height = 0.6f, .anti_roll = 8000, .downforce = 0.5f, .traction_control = true,
              .abs = true};
    case VehicleSettings::drift:
      return {.front_grip = 1.05f, .rear_grip = 0.95f, .rear_slide_grip = 0.75f, .spin_grip = 0.75f,
              .handbrake_grip = 0.35f, .combined_grip = 0.7f, .power = 1.2f, .steer_range = 1.3f,
              .counter_steer = 0.5f, .spin_guard_deg = 45, .force_height = 0.5f, .anti_roll = 6000,
              .downforce = 0.3f, .abs = true};
    default:  // fun
      return {.front_grip = 1.3f, .rear_grip = 1.35f, .front_slide_grip = 0.95f, .rear_slide_grip = 0.95f,
              .spin_grip = 0.95f, .handbrake_grip = 0.5f, .combined_grip = 0.8f, .power = 1.3f,
              .steer_range = 1.1f, .counter_steer = 0.2f, .stability = 4, .spin_guard_deg = 40,
              .force_height = 0.8f, .anti_roll = 12000, .downforce = 0.5f, .traction_control = true,
              .abs = true};
  }
}
// clang-format on

const std::array<HandlingParams, 5> kPresets = {preset(0), preset(1), preset(2), preset(3),
                                                preset(4)};

}  // namespace

VehicleSettings::VehicleSettings() : mode_(drift), custom_(kPresets[drift]) {}

VehicleSettings& VehicleSettings::of(Engine& engine) {
  if (auto* s = engine.system<VehicleSettings>()) return *s;
  return engine.add_system<VehicleSettings>();
}

void VehicleSettings::set_handling_mode(int mode) {
  mode_ = std::clamp(mode, 0, 5);
}

const HandlingParams& VehicleSettings::params(int mode) const {
  mode = std::clamp(mode, 0, 5);
  return mode == custom ? custom_ : kPresets[static_cast<std::size_t>(mode)];
}

}  // namespace dravoline
