#include "platform/vehicle/CarController.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarExtension.h"
#include "platform/vehicle/CarRegistry.h"
#include "platform/vehicle/VehicleSettings.h"

namespace dravoline {

namespace {

constexpr float kSlipMinSpeed = 1.0f;  // m/s below which a contact reports no slip
// Being below 1, it leaves a tenth of the wheel's speed after a step, so a sticking tyre settles
// instead of overshooting and pushing the other way.
constexpr float kStickShare =
    0.9f;  // share of the wheel's velocity a sticking tyre takes out per step

// A person on keys or pads cannot feather the throttle or catch a tail that starts to come
// round: held throttle spins the rear tyres up to about 100 km/h in drift mode, which leaves
// them little side grip, so the first yaw of a tap fed itself into a spin. Outside a slide that
// the handbrake threw, their car is steadied instead (see assisted_lock_share).
constexpr float kSteadyYawDamping = 3;  // 1/s
constexpr float kSteadyGuardDeg = 8;
// A thrown slide lasts while the handbrake is held, for a moment after it lets go (the tail is
// still coming out), and then for as long as the car stays this far sideways.
constexpr float kSlideGraceSeconds = 0.5f;
constexpr float kSlideCaughtDeg = 10;

float sign(float x) {
  return x > 0 ? 1.0f : (x < 0 ? -1.0f : 0.0f);
}

// Stops at `to` instead of passing it: from 0.95 towards 1 with a step of 0.12 gives 1. The step
// must not be negative.
float move_towards(float from, float to, float step) {
  return from < to ? std::min(from + step, to) : std::max(from - step, to);
}

// Share of a tyre's peak sideways force at a slip angle: linear up to the peak, then falling
// to the slide grip.
float lateral_curve(float slip_deg, const HandlingParams& p, float slide_grip) {
  // Both divisors have a floor, so a peak of 0 or two equal angles cannot divide by zero. With a
  // peak at 8, a full slide at 28 and a slide grip of 0.7, a slip of 18 gives t = 0.5 and a share
  // of 0.85.
  if (slip_deg <= p.peak_slip_deg) return slip_deg / std::max(p.peak_slip_deg, 0.1f);
  const float t = (slip_deg - p.peak_slip_deg) / std::max(p.full_slide_deg - p.peak_slip_deg, 0.1f);
  return lerp(1.0f, slide_grip, t);
}

// Assisted steering by speed (km/h): the share of the lock a held key reaches, and the rate at
// which the wheel turns in (input units per second). Between rows the values are interpolated.
struct SteerRow {
  float kmh, lock_share, rate;
};
constexpr std::array<SteerRow, 6> kAssistedSteering{{
    {0, 1.0f, 5.0f},
    {30, 0.95f, 4.0f},
    {60, 0.7f, 3.2f},
    {90, 0.42f, 2.6f},
    {120, 0.26f, 2.0f},
    {180, 0.16f, 1.4f},
}};

// Field selects the column at compile time. At 75 km/h, halfway between the rows for 60 and 90,
// the lock share is 0.56 and the rate 2.3. Reversing uses the same rows, and speeds beyond the
// last row keep its values.
template <float SteerRow::*Field>
float steer_table(float kmh) {
  kmh = std::abs(kmh);
  if (kmh <= kAssistedSteering.front().kmh) return kAssistedSteering.front().*Field;
  for (std::size_t i = 1; i < kAssistedSteering.size(); ++i) {
    const SteerRow& a = kAssistedSteering[i - 1];
    const SteerRow& b = kAssistedSteering[i];
    if (kmh <= b.kmh) return lerp(a.*Field, b.*Field, (kmh - a.kmh) / (b.kmh - a.kmh));
  }
  return kAssistedSteering.back().*Field;
}

}  // namespace

float CarController::assisted_lock_share(float kmh) {
  return steer_table<&SteerRow::lock_share>(kmh);
}

float CarController::assisted_steer_rate(float kmh) {
  return steer_table<&SteerRow::rate>(kmh);
}

std::span<const Operation> CarController::operations() const {
  static constexpr std::array ops{
      op<&CarController::engine_start>("engine_start"),
      op<&CarController::engine_stop>("engine_stop"),
      op<&CarController::engine_started>("engine_started"),
  };
  return ops;
}

// Looks the Rigidbody up on first use and keeps the pointer. A failed lookup is not remembered, so
// a body added later is still found.
Rigidbody* CarController::body() const {
  if (!rb_) rb_ = object().get_component<Rigidbody>();
  return rb_;
}

float CarController::speed_kmh() const {
  Rigidbody* rb = body();
  return rb ? glm::length(rb->velocity()) * 3.6f : 0.0f;
}

// Takes out the part of the velocity along the car's up axis, then measures the rest against the
// nose. Equal forward and rightward speeds give 45 degrees; rolling straight back gives about 180.
float CarController::drift_angle_deg() const {
  Rigidbody* rb = body();
  if (!rb) return 0;
  const Vec3 v = rb->velocity();
  const Vec3 up = object().up();
  const Vec3 flat = v - up * glm::dot(v, up);
  if (glm::length(flat) < 1.0f) return 0;
  return std::atan2(glm::dot(flat, object().right()), glm::dot(flat, object().forward())) *
         kRad2Deg;
}

float CarController::full_lock_deg() const {
  const HandlingParams& hp = handling();
  Rigidbody* rb = body();
  // Only speed along the nose reduces the lock, so a car sliding sideways keeps most of its
  // steering. With steer_falloff at 1, 100 km/h halves the lock.
  const float v_fwd = rb ? glm::dot(rb->velocity(), object().forward()) : 0.0f;
  return max_steer_deg * hp.steer_range /
         (1 + hp.steer_falloff * std::max(0.0f, std::abs(v_fwd) * 3.6f) / 100);
}

int CarController::grounded_wheels() const {
  int n = 0;
  for (const auto& c : contacts_) n += c.grounded ? 1 : 0;
  return n;
}

void CarController::engine_stop() {
  cancel_invoke<&CarController::engine_started>();
  engine_running = false;
  throttle_input = 0;
}

void CarController::engine_start() {
  if (auto* src = object().get_component<AudioSource>(); src && engine_start_sound)
    src->play_one_shot(engine_start_sound);
  cancel_invoke<&CarController::engine_started>();
  invoke<&CarController::engine_started>(engine_start_delay);
}

void CarController::engine_started() {
  engine_running = true;
  throttle_input = 1;
}

bool CarController::engine_starting() const {
  return is_invoking<&CarController::engine_started>();
}

void CarController::set_external_input(const CarInput& in) {
  external_ = in;
  has_external_ = true;
}

void CarController::clear_external_input() {
  external_ = {};
  has_external_ = false;
}

// Null and already registered extensions are ignored. The list holds plain pointers and does not
// own them.
void CarController::add_extension(CarExtension* extension) {
  if (!extension ||
      std::find(extensions_.begin(), extensions_.end(), extension) != extensions_.end())
    return;
  extensions_.push_back(extension);
  if (started_) extension->on_car_start(*this);
}

void CarController::remove_extension(CarExtension* extension) {
  std::erase(extensions_, extension);
}

void CarController::on_create() {
  CarRegistry::of(engine()).add(*this);
  settings_ = &VehicleSettings::of(engine());
}

const HandlingParams& CarController::handling() const {
  return (settings_ ? *settings_ : VehicleSettings::of(engine())).current();
}

void CarController::on_destroy() {
  // Looks the registry up without creating it, so destroying a car never makes a new one.
  if (auto* cars = engine().system<CarRegistry>()) cars->remove(*this);
}

void CarController::start() {
  if (Rigidbody* rb = body()) rb->can_sleep = false;
  for (std::size_t i = 0; i < 4; ++i) {
    Wheel& w = wheel_state_[i];
    // The pose found here is the reference for place_wheels, which sets each later pose from it
    // rather than adding to the previous one.
    if (GameObject* obj = wheels[i]) {
      w.droop = obj->local_position();
      w.base_rotation = obj->local_rotation();
    } else {
      w.droop = wheel_positions[i];
    }
  }
  // The stability control divides by this, hence the floor of 1 m. The default positions give 1.35
  // + 1.3 = 2.65 m.
  wheelbase_ = std::max(1.0f, std::abs(wheel_state_[0].droop.z - wheel_state_[2].droop.z));
  started_ = true;
  // Extensions may add or remove extensions while they start.
  for (std::size_t i = 0; i < extensions_.size(); ++i) extensions_[i]->on_car_start(*this);
}

CarInput CarController::gather_input() const {
  // The order of these checks is the priority: customizing overrides a held external input, which
  // overrides the keys. The third value is the brake, fully on.
  if (customizing_) return CarInput{0, 0, 1, 0};
  if (has_external_) return external_;
  if (!is_player) return {};
  const Input& keys = input();
  CarInput in;
  in.steer = keys.axis("Horizontal");
  in.throttle = keys.axis("Vertical");
  in.handbrake = keys.key_held("space") ? 1.0f : 0.0f;
  in.assisted = true;
  return in;
}

void CarController::fixed_update() {
  Rigidbody* rb = body();
  PhysicsWorld* world = PhysicsWorld::of(engine());
  if (!rb || !world) return;
  const float dt = static_cast<float>(time().fixed_delta_time());
  const HandlingParams& hp = handling();
  input_ = gather_input();

  GameObject& car = object();
  const Vec3 up = car.up(), fwd = car.forward();
  const Vec3 v = rb->velocity();
  const float v_fwd = glm::dot(v, fwd);
  const float mass = std::max(rb->mass, 1.0f);
  const Vec3 com = rb->world_center_of_mass();

  // Steering: rate-limited, less lock at speed, and (in the assisted modes) the front wheels
  // follow part of the drift angle by themselves.
  const float wanted_steer = std::clamp(input_.steer, -1.0f, 1.0f);
  float steer_rate = steer_speed;
  float lock_share = 1;
  if (input_.assisted) {
    const float kmh = std::abs(v_fwd) * 3.6f;
    // Turning in eases with speed; letting go (or turning the other way) comes back quickly.
    const bool returning = std::abs(wanted_steer) < std::abs(steer_) || wanted_steer * steer_ < 0;
    steer_rate = returning ? steer_return_speed : assisted_steer_rate(kmh);
    lock_share = assisted_lock_share(kmh);
  }
  steer_ = move_towards(steer_, wanted_steer, steer_rate * dt);
  // The drift angle, worked out once a step: forces added below change no velocity before the
  // world steps.
  float drift_deg = 0;
  bool drift_known = false;
  auto drift = [&] {
    if (!drift_known) drift_deg = drift_angle_deg();
    drift_known = true;
    return drift_deg;
  };
  const float lock = max_steer_deg * hp.steer_range;
  float angle = steer_ * full_lock_deg() * lock_share;
  if (hp.counter_steer > 0 && v_fwd > 3) angle += hp.counter_steer * drift();
  steer_angle_deg_ = std::clamp(angle, -lock, lock);
  const Quat steer_rot = angle_axis(steer_angle_deg_, up);

  // Throttle and brakes from the input.
  float throttle = std::clamp(input_.throttle, -1.0f, 1.0f);
  float brake = std::clamp(input_.brake, 0.0f, 1.0f);
  if (throttle > 0 && v_fwd < -1) {
    brake = std::max(brake, throttle);
    throttle = 0;
  } else if (throttle < 0 && v_fwd > 1) {
    brake = std::max(brake, -throttle);
    throttle = 0;
  }
  const bool handbrake = input_.handbrake > 0.5f;
  if (!input_.assisted) {
    slide_thrown_ = false;
  } else if (handbrake) {
    slide_thrown_ = true;
    slide_grace_ = kSlideGraceSeconds;
  } else if (slide_thrown_) {
    slide_grace_ -= dt;
    if (slide_grace_ <= 0 && std::abs(drift()) < kSlideCaughtDeg) slide_thrown_ = false;
  }
  const bool steadied = input_.assisted && !slide_thrown_;
  float drive_force = 0;
  if (engine_running && throttle_input > 0 && throttle != 0) {
    const float power = engine_power_kw * 1000 * hp.power;
    drive_force = std::min(max_drive_force * hp.power, power / std::max(std::abs(v_fwd), 1.0f));
    const float limit = (throttle > 0 ? max_speed_kmh : reverse_speed_kmh) / 3.6f;
    drive_force *= std::clamp((limit - std::abs(v_fwd)) / 2, 0.0f, 1.0f);
    if (throttle < 0) drive_force *= 0.5f;
    drive_force *= throttle * std::clamp(throttle_input, 0.0f, 1.0f);
  }

  // Suspension: each wheel casts from its mount (the top of its travel) down the car's up axis.
  const float travel = std::max(0.05f, suspension_length + suspension_height);
  const float reach = travel + wheel_radius;
  std::array<float, 4> load{};
  std::array<Vec3, 4> mounts{};
  std::array<Rigidbody*, 4> ground_body{};
  float total_load = 0;
  std::array<PhysicsWorld::Ray, 4> rays{};
  for (std::size_t i = 0; i < 4; ++i) {
    mounts[i] = car.transform_point(wheel_state_[i].droop + Vec3(0, suspension_length, 0));
    rays[i] = {mounts[i], -up, reach};
  }
  std::array<std::optional<RaycastHit>, 4> hits;
  world->raycast_each(rays, hits, rb);
  for (std::size_t i = 0; i < 4; ++i) {
    Wheel& w = wheel_state_[i];
    WheelContact& c = contacts_[i];
    const std::optional<RaycastHit>& hit = hits[i];
    c = WheelContact{};
    if (!hit) {
      w.compression = 0;
      continue;
    }
    c.grounded = true;
    c.point = hit->point;
    c.normal = hit->normal;
    c.ground = hit->collider;
    ground_body[i] = hit->rigidbody;
    w.compression = reach - hit->distance;
    const Vec3 ground_v = hit->rigidbody ? hit->rigidbody->velocity_at_point(hit->point) : Vec3(0);
    const float closing = -glm::dot(rb->velocity_at_point(mounts[i]) - ground_v, up);
    float f = spring * w.compression + damper * closing;
    if (w.compression > travel) f += spring * 8 * (w.compression - travel);  // bump stop
    load[i] = std::max(0.0f, f);
  }
  for (int axle = 0; axle < 2; ++axle) {
    const std::size_t l = axle * 2, r = l + 1;
    const float roll = hp.anti_roll * (wheel_state_[l].compression - wheel_state_[r].compression);
    if (contacts_[l].grounded) load[l] = std::max(0.0f, load[l] + roll);
    if (contacts_[r].grounded) load[r] = std::max(0.0f, load[r] - roll);
  }
  int driven_grounded = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    total_load += load[i];
    const bool front = i < 2;
    const bool driven = drive == Drive::all || (drive == Drive::front) == front;
    if (driven && contacts_[i].grounded) ++driven_grounded;
  }

  // Tyres.
  brake_applied_ = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    WheelContact& c = contacts_[i];
    if (!c.grounded) continue;
    const bool front = i < 2;
    const bool driven = drive == Drive::all || (drive == Drive::front) == front;
    const float n_load = load[i];
    c.load = n_load;
    c.compression = wheel_state_[i].compression;
    rb->add_force_at_position(up * n_load, mounts[i]);

    const Vec3 heading = front ? steer_rot * fwd : fwd;
    Vec3 f_dir = heading - c.normal * glm::dot(heading, c.normal);
    if (glm::length(f_dir) < 1e-4f) continue;
    f_dir = glm::normalize(f_dir);
    const Vec3 a_dir = glm::cross(c.normal, f_dir);
    Vec3 vc = rb->velocity_at_point(c.point);
    if (ground_body[i]) vc -= ground_body[i]->velocity_at_point(c.point);
    const float vl = glm::dot(vc, f_dir), vs = glm::dot(vc, a_dir);
    const float v_plane = std::sqrt(vl * vl + vs * vs);
    c.forward_speed = vl;
    c.sideways_speed = vs;
    c.slip = v_plane > kSlipMinSpeed ? vs / v_plane : 0.0f;

    const float share = total_load > 0 ? mass * n_load / total_load : 0.0f;
    const float stick_s = vs * share / dt * kStickShare;  // force that stops the sideways motion
    const float stick_l = vl * share / dt * kStickShare;
    const float limit = tyre_grip * (front ? hp.front_grip : hp.rear_grip) * n_load;
    const float slide = front ? hp.front_slide_grip : hp.rear_slide_grip;

    float fx = 0, fy = 0;
    const bool locked = !front && handbrake;
    if (locked && v_plane > 0.3f) {
      // A locked wheel slides against its own motion.
      const float kinetic = limit * hp.handbrake_grip;
      fx = -std::min(kinetic * std::abs(vl) / v_plane, std::abs(stick_l)) * sign(vl);
      fy = -std::min(kinetic * std::abs(vs) / v_plane, std::abs(stick_s)) * sign(vs);
      brake_applied_ += std::abs(fx);
    } else if (locked) {
      fx = -std::clamp(stick_l, -limit, limit);
      fy = -std::clamp(stick_s, -limit, limit);
    } else {
      const float slip_deg = std::atan2(std::abs(vs), std::max(std::abs(vl), 1.0f)) * kRad2Deg;
      fy = -sign(vs) * std::min(limit * lateral_curve(slip_deg, hp, slide), std::abs(stick_s));

      // Resistances never push the wheel backwards: together they take out at most its motion.
      float brake_i = brake * brake_force * (front ? brake_front_share : 1 - brake_front_share) / 2;
      if (hp.abs) brake_i = std::min(brake_i, limit * 0.95f);
      float resist = brake_i + rolling_resistance * n_load;
      if (driven && drive_force == 0 && driven_grounded > 0)
        resist += coast_force / driven_grounded;
      const float resisted = std::min(resist, std::abs(stick_l));
      if (resist > 0) brake_applied_ += resisted * brake_i / resist;
      fx = -sign(vl) * resisted;
      if (driven && driven_grounded > 0) {
        float push = drive_force / driven_grounded;
        if (hp.traction_control) push = std::clamp(push, -limit * 0.9f, limit * 0.9f);
        if (steadied) {
          // No wheelspin (as much drive as a spinning tyre gives, without losing its side grip),
          // and no more drive than leaves the tyre the side force it is giving now.
          if (std::abs(push) > limit) push = sign(push) * limit * hp.spin_grip;
          const float side = std::min(std::abs(fy) / std::max(limit, 1.0f), 1.0f);
          const float room = std::sqrt((1 - side * side) / std::max(hp.combined_grip, 0.01f));
          push = std::clamp(push, -limit * room, limit * room);
        }
        fx += push;
      }
      // Combined grip: what the tyre spends along its heading it cannot give sideways (down to
      // a floor of sqrt(1 - combined_grip)); a spinning or locking tyre keeps only part of it.
      const float used = limit > 0 ? std::abs(fx) / limit : 1.0f;
      float side_max =
          limit * std::sqrt(std::max(
                      0.0f, 1 - hp.combined_grip * std::min(used, 1.0f) * std::min(used, 1.0f)));
      if (used > 1) {
        fx = sign(fx) * limit * hp.spin_grip;
        side_max *= hp.spin_grip;
      }
      fy = std::clamp(fy, -side_max, side_max);
    }
    const Vec3 at = c.point + up * (hp.force_height * glm::dot(com - c.point, up));
    rb->add_force_at_position(f_dir * fx + a_dir * fy, at);
  }

  // Air and assists.
  const float speed = glm::length(v);
  rb->add_force(-v * speed * air_drag - up * (hp.downforce * v_fwd * v_fwd));
  if (grounded_wheels() >= 2) {
    const float yaw_rate = glm::dot(rb->angular_velocity(), up);
    const float inertia_y = rb->inertia_tensor.y > 0 ? rb->inertia_tensor.y : mass * 1.7f;
    const float stability = steadied ? std::max(hp.stability, kSteadyYawDamping) : hp.stability;
    if (stability > 0 && std::abs(v_fwd) > 2) {
      // Stability control: damp the yaw beyond what the steering asks and the grip allows;
      // it never adds yaw of its own.
      const float grip_rate =
          0.5f * (hp.front_grip + hp.rear_grip) * tyre_grip * 9.81f / std::abs(v_fwd);
      const float wanted = std::clamp(v_fwd * std::tan(steer_angle_deg_ * kDeg2Rad) / wheelbase_,
                                      -grip_rate, grip_rate);
      float excess = 0;
      if (yaw_rate * wanted < 0)
        excess = yaw_rate;
      else if (std::abs(yaw_rate) > std::abs(wanted))
        excess = yaw_rate - wanted;
      rb->add_torque(up * (-stability * excess * inertia_y));
    }
    const float beta = drift();
    float guard = hp.spin_guard_deg;
    if (steadied && v_fwd > 3)
      guard = guard > 0 ? std::min(guard, kSteadyGuardDeg) : kSteadyGuardDeg;
    if (guard > 0 && std::abs(beta) > guard && yaw_rate * beta < 0) {
      // Turning further into a slide that is already past the guard angle: damp that yaw.
      const float excess = (std::abs(beta) - guard) / 10;
      rb->add_torque(up * (-yaw_rate * inertia_y * std::min(excess, 1.0f) * 4));
    }
  }

  place_wheels(dt);
  const WheelContact& rr = contacts_[static_cast<int>(WheelPosition::rear_right)];
  for (std::size_t i = 0; i < extensions_.size(); ++i) extensions_[i]->on_drift_step(*this, rr);
}

void CarController::place_wheels(float dt) {
  const float travel = std::max(0.05f, suspension_length + suspension_height);
  for (std::size_t i = 0; i < 4; ++i) {
    Wheel& w = wheel_state_[i];
    const bool front = i < 2;
    const bool locked = !front && input_.handbrake > 0.5f;
    // A locked or airborne wheel keeps its angle. At 10 m/s a 0.34 m wheel turns about 34 degrees
    // in 0.02 s; the remainder by 360 keeps the float small and precise.
    if (contacts_[i].grounded && !locked)
      w.spin_deg =
          std::fmod(w.spin_deg + contacts_[i].forward_speed / wheel_radius * dt * kRad2Deg, 360.0f);
    GameObject* obj = wheels[i];
    if (!obj) continue;
    // Full droop sits `suspension_height` lower than the template's wheel.
    obj->set_local_position(w.droop +
                            Vec3(0, std::min(w.compression, travel) - suspension_height, 0));
    // Applied from right to left: the template's rotation, rolling about the axle, then steering.
    // Steering comes last so that the axle turns with it.
    obj->set_local_rotation(angle_axis(front ? steer_angle_deg_ : 0, {0, 1, 0}) *
                            angle_axis(w.spin_deg, {1, 0, 0}) * w.base_rotation);
  }
}

}  // namespace dravoline
