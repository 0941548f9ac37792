#pragma once
// The car controller: four raycast wheels with suspension and tyre forces on the car's
// Rigidbody, an engine with a start delay, brakes and a handbrake. It runs in the fixed update,
// before the physics world steps: the wheels read the ground, forces go onto the body, and the
// game's extensions hear about the rear right wheel's contact.
//
// Input: the held external input when there is one (the scenario runner's `drive`, the AI
// driver), else for the player's car the keyboard axes "Horizontal" (steer) and "Vertical"
// (throttle, negative brakes and reverses) and the "space" key (handbrake), else none.
//
// Wheel objects are children of the car; their local pose at start is the wheel centre at full
// droop. The controller moves them up with the suspension and turns them with the steering
// and the rolling (their local rotation), so the renderer shows them as they are.

#include <array>
#include <span>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/vehicle/CarInput.h"
#include "platform/vehicle/WheelContact.h"

namespace dravoline {

class CarExtension;
struct HandlingParams;
class VehicleSettings;
class MeshRenderer;
class Rigidbody;
class PhysicsWorld;

class CarController : public Component {
 public:
  enum class Drive { rear, front, all };

  // --- set-up, filled in by the car's template ---
  bool is_player = false;
  // By WheelPosition (front left, front right, rear left, rear right); may be null, then
  // wheel_positions gives the wheel centres at full droop.
  std::array<GameObject*, 4> wheels{};
  std::array<Vec3, 4> wheel_positions{Vec3(-0.8f, 0.25f, 1.35f), Vec3(0.8f, 0.25f, 1.35f),
                                      Vec3(-0.8f, 0.25f, -1.3f), Vec3(0.8f, 0.25f, -1.3f)};
  float wheel_radius = 0.34f;
  float suspension_length = 0.3f;  // m of travel
  float spring = 32000;            // N/m per wheel
  float damper = 3000;             // N s/m per wheel
  float max_steer_deg = 35;
  float steer_speed = 6;         // steering input units per second
  float steer_return_speed = 8;  // units per second back towards the centre (assisted input)
  Drive drive = Drive::rear;
  float engine_power_kw = 150;
  float max_drive_force = 7500;  // N, all driven wheels together
  float max_speed_kmh = 190;
  float reverse_speed_kmh = 35;
  float brake_force = 14000;  // N, all wheels together
  float brake_front_share = 0.6f;
  float tyre_grip = 1;       // multiplies the handling mode's grip
  float coast_force = 2400;  // N of engine braking while not driving
  float rolling_resistance = 0.015f;
  float air_drag = 0.42f;                 // N per (m/s)^2
  float suspension_height = 0;            // m added to the ride height (customization)
  MeshRenderer* body_renderer = nullptr;  // coloured by the customization panel
  ClipRef engine_start_sound = make_clip("engine_start", 1.0);
  double engine_start_delay = 1.0;  // game seconds

  // --- state the game reads and writes ---
  bool engine_running = true;
  float throttle_input = 1;  // the engine's fuel supply, 0 … 1; with 0 it gives no drive

  // The body's speed in km/h (m/s × 3.6).
  float speed_kmh() const;
  // Signed angle from the car's heading to its direction of travel in the ground plane,
  // degrees (positive: travelling to the right of the nose); 0 below 1 m/s.
  float drift_angle_deg() const;
  // The front wheels' current steering angle, degrees.
  float steer_angle_deg() const { return steer_angle_deg_; }
  // The front wheels' angle, degrees, that a full steering input gives at the current speed in
  // the current handling mode (before any counter-steer help).
  float full_lock_deg() const;
  // Assisted steering (a person's keys, pads or stick): the share of full_lock_deg() that a
  // held full input reaches at `kmh`, and how fast (input units per second) the wheel turns in
  // there. Both fall with speed, so a tap at motorway speed nudges the heading instead of
  // throwing the car into a slide, while at town speeds the car still turns sharply.
  // Assisted input is also steadied unless the handbrake has thrown a slide: the driven tyres
  // never spin and keep the side grip they are using, the yaw is held to what the wheel asks
  // and the grip allows, and the drift angle is guarded from 8°. A thrown slide goes on while
  // the car stays 10° or more sideways (and for 0.5 s after the handbrake lets go), with the
  // mode's own handling, so throttle and counter-steer hold it.
  static float assisted_lock_share(float kmh);
  static float assisted_steer_rate(float kmh);
  // Distance between the front and the rear axle, m (known from the start).
  float wheelbase() const { return wheelbase_; }

  // At once: no drive any more (the car rolls to a stop; no brake is applied).
  void engine_stop();
  // Plays the start sound on the car's AudioSource (if it has one); engine_start_delay later
  // the engine runs again with full throttle input.
  void engine_start();
  bool engine_starting() const;

  // Holds an input until it is changed or cleared (the scenario runner, the AI driver).
  void set_external_input(const CarInput& in);
  void clear_external_input();
  bool has_external_input() const { return has_external_; }
  // The input of the last physics step.
  const CarInput& car_input() const { return input_; }

  // While customizing the car takes no input and holds its brakes.
  void set_customizing(bool on) { customizing_ = on; }
  bool customizing() const { return customizing_; }

  const WheelContact& wheel(WheelPosition w) const { return contacts_[static_cast<int>(w)]; }
  const WheelContact& rear_right() const { return wheel(WheelPosition::rear_right); }
  int grounded_wheels() const;
  // Brake force that the wheels put on the ground in the last step, N (0 while not braking).
  float brake_force_applied() const { return brake_applied_; }

  void add_extension(CarExtension* extension);
  void remove_extension(CarExtension* extension);

  Rigidbody* body() const;

  void on_create() override;
  void on_destroy() override;
  void start() override;
  void fixed_update() override;
  std::span<const Operation> operations() const override;

 private:
  // engine_start's delayed half, scheduled as "engine_started".
  void engine_started();
  // The engine's handling mode's parameters (kept from the creation: read every step).
  const HandlingParams& handling() const;
  VehicleSettings* settings_ = nullptr;
  struct Wheel {
    Vec3 droop{0, 0, 0};  // local centre at full droop
    Quat base_rotation = identity_quat();
    float compression = 0;
    float spin_deg = 0;
  };

  CarInput gather_input() const;
  void place_wheels(float dt);

  std::array<Wheel, 4> wheel_state_{};
  std::array<WheelContact, 4> contacts_{};
  std::vector<CarExtension*> extensions_;
  CarInput external_{};
  CarInput input_{};
  bool has_external_ = false;
  bool customizing_ = false;
  bool started_ = false;
  float steer_ = 0;
  // Assisted input: a slide the handbrake threw, and how long it lasts whatever the angle.
  bool slide_thrown_ = false;
  float slide_grace_ = 0;
  float steer_angle_deg_ = 0;
  float brake_applied_ = 0;
  float wheelbase_ = 2.65f;
  mutable Rigidbody* rb_ = nullptr;
};

}  // namespace dravoline
