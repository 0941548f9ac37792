/*
 * Flashes a list of flares from per-light countdowns and runs the siren sound beside them.
 * on_create builds a timer for each light, update counts the timers down and flips a flare when
 * its timer runs out, and the last light's expiry starts the next cycle. Sirens has to be filled
 * before on_create, because update indexes SirenTimer by light.
 */
#include "world/policeSirens.h"

#include <array>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/LensFlare.h"
#include "progress/SceneNames.h"

namespace dravoline {

// Lights 0 and 1 form group 0, lights 2 to 4 group 1 and the rest group 2: with id 5, light 3 gets
// 0.15 s and light 5 gets 0.25 s. A period of 0 flips the light on the first update after the
// reset.
float policeSirens::period(int id, int light) {
  const int group = light < 2 ? 0 : light < 5 ? 1 : 2;
  switch (id) {
    case 1:
      return 0.2f;
    case 2:
      return 0.15f;
    case 3:
    case 4:
      return group == 0 ? 0.0f : 0.35f;
    case 5:
      return std::array{0.0f, 0.15f, 0.25f}[static_cast<std::size_t>(group)];
    case 6:
      return std::array{0.0f, 0.25f, 0.5f}[static_cast<std::size_t>(group)];
    default:
      return -1.0f;
  }
}

void policeSirens::on_create() {
  SirenCounterReset(true);
  if (!sirenAudio) return;
  if (engine().scene_name() == progress::kGamePlayScene) {
    sirenAudio->play_delayed(1.0);
  } else {
    sirenAudio->stop();
    sirenAudio->set_enabled(false);
  }
}

void policeSirens::SirenCounterReset(bool init) {
  if (Sirens.empty()) return;
  if (init) SirenTimer.reserve(SirenTimer.size() + Sirens.size());
  for (std::size_t i = 0; i < Sirens.size(); ++i) {
    if (init) SirenTimer.emplace_back();
    SirenTiming& t = SirenTimer[i];
    t.enabled = true;
    if (float p = period(vehicleID, static_cast<int>(i)); p >= 0) t.timer = p;
  }
}

void policeSirens::update() {
  if (!moop_enabled || Sirens.empty()) return;
  const float dt = static_cast<float>(time().delta_time());
  const std::size_t n = Sirens.size();
  for (std::size_t i = 0; i < n; ++i) {
    SirenTiming& t = SirenTimer[i];
    if (t.enabled) t.timer -= dt;
    if (t.timer <= 0 && t.enabled) {
      t.enabled = false;
      // The last light re-arms the whole set, itself included, and any light still counting would
      // start over without flipping. The loop is past the other lights by now, so none flips twice
      // in a frame. Passing false adds no timers, which keeps the reference t valid.
      if (i == n - 1) SirenCounterReset(false);
      LensFlare* flare = Sirens[i];
      flare->brightness = flare->brightness > 0 ? 0.0f : brightness;
    }
  }
}

// Switches the flares' whole objects, where ToggleSirens switches only the flare components. While
// moop_enabled is false the timers stand still, and they carry on from the same values afterwards.
void policeSirens::AlarmSet() {
  if (moop_enabled) {
    moop_enabled = false;
    if (sirenAudio) {
      sirenAudio->stop();
      sirenAudio->set_enabled(false);
    }
    if (SirenOffPng) SirenOffPng->set_active(false);
    for (LensFlare* f : Sirens) f->object().set_active(false);
  } else {
    moop_enabled = true;
    if (sirenAudio) {
      sirenAudio->set_enabled(true);
      sirenAudio->play_delayed(1.0);
    }
    if (SirenOffPng) SirenOffPng->set_active(true);
    for (LensFlare* f : Sirens) f->object().set_active(true);
  }
}

void policeSirens::AlarmOn() {
  if (!moop_enabled || !sirenAudio) return;
  sirenAudio->set_enabled(true);
  sirenAudio->play_delayed(1.0);
}

void policeSirens::AlarmOff() {
  if (!moop_enabled || !sirenAudio) return;
  sirenAudio->stop();
  sirenAudio->set_enabled(false);
}

void policeSirens::ToggleSirens() {
  moop_enabled = !moop_enabled;
  setLightState(moop_enabled);
  if (!sirenAudio) return;
  sirenAudio->set_enabled(moop_enabled);
  if (moop_enabled) sirenAudio->play();
}

void policeSirens::setLightState(bool state) {
  for (LensFlare* f : Sirens) f->set_enabled(state);
}

std::span<const Operation> policeSirens::operations() const {
  static constexpr std::array ops{
      op<&policeSirens::AlarmSet>("AlarmSet"), op<&policeSirens::AlarmOn>("AlarmOn"),
      op<&policeSirens::AlarmOff>("AlarmOff"), op<&policeSirens::ToggleSirens>("ToggleSirens")};
  return ops;
}

}  // namespace dravoline
