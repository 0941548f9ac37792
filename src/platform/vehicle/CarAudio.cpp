#include "platform/vehicle/CarAudio.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"

namespace dravoline {

namespace {

constexpr float kShiftUpRpm = 6300;
constexpr float kShiftDownRpm = 2600;
constexpr double kThudGap = 0.25;  // s: one knock is one thud, not one per contact step
constexpr float kKnockAccel = 25;  // m/s² of velocity change that no tyre gives

AudioSource& positioned_source(GameObject& car, const char* name, const char* clip, double length,
                               bool loop) {
  GameObject& o = car.engine().create(name, &car);
  auto& src = o.add_component<AudioSource>();
  src.clip = make_clip(clip, length);
  src.loop = loop;
  src.spatial = true;
  return src;
}

}  // namespace

CarAudio& CarAudio::add_to(GameObject& car) {
  auto& audio = car.add_component<CarAudio>();
  audio.engine_sound = &positioned_source(car, "engine_sound", "engine_loop", 1.0, true);
  audio.tyre_sound = &positioned_source(car, "tyre_sound", "tyre_squeal", 1.0, true);
  audio.impact_sound = &positioned_source(car, "impact_sound", "impact", 0.45, false);
  return audio;
}

CarController* CarAudio::car() const {
  if (!car_) car_ = object().get_component<CarController>();
  return car_;
}

float CarAudio::rpm_in_gear(int gear, float kmh) const {
  return kIdleRpm + kmh / kGearTopKmh[static_cast<std::size_t>(gear)] * (kRedline - kIdleRpm);
}

void CarAudio::start() {
  // Both loops run for the car's life; their volume says how much of them is heard.
  for (AudioSource* s : {engine_sound, tyre_sound})
    if (s) {
      s->volume = 0;
      s->play();
    }
}

void CarAudio::update() {
  CarController* c = car();
  if (!c) return;
  const float dt = static_cast<float>(time().delta_time());
  const float kmh = c->speed_kmh();
  const bool running = c->engine_running && c->throttle_input > 0;
  const float pedal =
      running ? std::clamp(c->car_input().throttle, 0.0f, 1.0f) * c->throttle_input : 0.0f;

  // The box: up at the shift point, down when the gear below has room again.
  const int before = gear_;
  while (gear_ + 1 < static_cast<int>(kGearTopKmh.size()) && rpm_in_gear(gear_, kmh) > kShiftUpRpm)
    ++gear_;
  while (gear_ > 0 && rpm_in_gear(gear_ - 1, kmh) < kShiftDownRpm) --gear_;
  if (gear_ > before) shift_dip_ = 0.15f;
  shift_dip_ = std::max(0.0f, shift_dip_ - dt);

  // Pulling away the clutch slips, so the revs rise with the pedal before the speed does.
  float target = std::max(rpm_in_gear(gear_, kmh), gear_ == 0 ? kIdleRpm + 2400 * pedal : kIdleRpm);
  target = std::min(target, kRedline);
  if (!running) target = 0;
  // The revs follow quickly, but a shift drops them in a blink.
  const float rate = gear_ != before ? 1e6f : 9000;
  rpm_ += std::clamp(target - rpm_, -rate * dt, rate * dt);

  // A paused game (time stopped) is a quiet game: the car holds its revs but is not heard.
  const bool paused = time().time_scale() == 0;
  if (engine_sound) {
    engine_sound->pitch = std::max(rpm_, 1.0f) / kClipRpm;
    const float load = running ? 0.35f + 0.4f * pedal + 0.25f * rpm_ / kRedline : 0.0f;
    engine_sound->volume = paused ? 0.0f : engine_volume * load * (shift_dip_ > 0 ? 0.55f : 1.0f);
  }

  // Squeal from the rear wheels' slip: none below a slight slip or at a crawl.
  float slip = 0;
  for (WheelPosition w : {WheelPosition::rear_left, WheelPosition::rear_right})
    if (const WheelContact& contact = c->wheel(w); contact.grounded)
      slip = std::max(slip, std::abs(contact.slip));
  const float wanted =
      std::clamp((slip - 0.12f) / 0.45f, 0.0f, 1.0f) * std::clamp((kmh - 5) / 15, 0.0f, 1.0f);
  const float follow = wanted > squeal_ ? 25.0f : 8.0f;  // in at once, out a little slower
  squeal_ += (wanted - squeal_) * std::min(1.0f, follow * dt);
  if (tyre_sound) {
    tyre_sound->volume = paused ? 0.0f : squeal_volume * squeal_;
    tyre_sound->pitch = 0.92f + 0.16f * squeal_;
  }
}

void CarAudio::fixed_update() {
  CarController* c = car();
  Rigidbody* rb = c ? c->body() : nullptr;
  if (!rb) return;
  const float dt = static_cast<float>(time().fixed_delta_time());
  const Vec3 v = rb->velocity(), p = object().position();
  if (has_last_) {
    const Vec3 dv = v - last_velocity_;
    // A teleport (a respawn, a reset) is no knock: the car did not travel there.
    const bool moved_itself =
        glm::length(p - last_position_) < glm::length(last_velocity_) * dt * 2 + 1;
    const float impulse = glm::length(dv) * rb->mass;
    const double now = time().fixed_time();
    // A knock lasts a few steps of contact: its impulse is summed and heard once it is over.
    if (moved_itself && glm::length(dv) > kKnockAccel * dt) {
      knock_impulse_ += impulse;
    } else if (knock_impulse_ > 0) {
      if (knock_impulse_ > kMinImpulse && (last_thud_at_ < 0 || now - last_thud_at_ > kThudGap)) {
        last_thud_at_ = now;
        last_impulse_ = knock_impulse_;
        ++impacts_;
        if (impact_sound)
          impact_sound->play_one_shot(
              impact_sound->clip,
              impact_volume * std::clamp(knock_impulse_ / kFullImpulse, 0.15f, 1.0f));
      }
      knock_impulse_ = 0;
    }
  }
  last_velocity_ = v;
  last_position_ = p;
  has_last_ = true;
}

}  // namespace dravoline
