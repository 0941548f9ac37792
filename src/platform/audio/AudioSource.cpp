/*
 * Plays a clip by noting its start time and passing it to the backend if there is one. Whether it
 * is still playing is worked out from the clock, not asked of the backend, so headless runs behave
 * alike. The sent_ fields hold the values last passed on, and update() compares against them each
 * frame.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace dravoline {

void AudioSource::play() {
  if (!is_active_and_enabled() || !clip) return;
  // Cleared so that a pending delayed play cannot restart the sound on a later update().
  delayed_until_ = -1;
  started_at_ = time().unscaled_time();
  engine().audio().record({clip->name, object().path(), volume, false, loop});
  sent_volume_ = volume * distance_gain();
  sent_pitch_ = pitch;
  sent_pan_ = pan();
  if (auto* b = engine().audio().backend()) b->play(*this, clip, sent_volume_, loop, false);
}

void AudioSource::play_delayed(double seconds) {
  if (!is_active_and_enabled() || !clip) return;
  delayed_until_ = time().unscaled_time() + seconds;
}

void AudioSource::play_one_shot(const ClipRef& one_shot, float volume_scale) {
  if (!is_active_and_enabled() || !one_shot) return;
  const float v = volume * volume_scale;
  engine().audio().record({one_shot->name, object().path(), v, true, false});
  if (auto* b = engine().audio().backend())
    b->play(*this, one_shot, v * distance_gain(), false, true);
}

void AudioSource::stop() {
  // Read before the reset below, since is_playing() depends on started_at_; a sound that has
  // already run out sends no stop.
  const bool was = is_playing();
  started_at_ = -1;
  delayed_until_ = -1;
  if (was)
    if (auto* b = engine().audio().backend()) b->stop(*this);
}

bool AudioSource::is_playing() const {
  if (started_at_ < 0 || !clip) return false;
  // A 2 second clip started at 10 counts as playing until just before 12; a looping one until
  // stop().
  return loop || time().unscaled_time() - started_at_ < clip->length;
}

void AudioSource::on_enable() {
  if (play_on_awake) play();
}

void AudioSource::on_disable() {
  stop();
}

void AudioSource::update() {
  if (delayed_until_ >= 0 && time().unscaled_time() >= delayed_until_) play();
  if (is_playing()) send_changes();
}

// With the default 6 and 150, a source 12 m away gets 6/12 = 0.5; at 125 m it gets 6/125 = 0.048,
// halved by the edge factor 25/50 to 0.024.
float AudioSource::distance_gain() const {
  const ListenerPose* ear = engine().audio().listener();
  if (!spatial || !ear) return 1;
  const float d = glm::length(object().position() - ear->position);
  if (d >= max_distance) return 0;
  // Inverse distance, brought down to silence over the last third of the range.
  const float inverse = min_distance / std::max(d, min_distance);
  const float edge = std::clamp((max_distance - d) / (max_distance / 3), 0.0f, 1.0f);
  return inverse * edge;
}

float AudioSource::pan() const {
  const ListenerPose* ear = engine().audio().listener();
  if (!spatial || !ear) return 0;
  Vec3 to = object().position() - ear->position;
  const float d = glm::length(to);
  // Close to the listener the direction is unstable, and at zero distance the division below would
  // fail, so the sound is centred.
  if (d < 0.5f) return 0;
  // Never all in one ear: something beside the camera is still heard a little by the other.
  return 0.8f * std::clamp(glm::dot(to / d, ear->right), -1.0f, 1.0f);
}

void AudioSource::send_changes() {
  const float v = volume * distance_gain(), p = pitch, pn = pan();
  // Compared with the last values sent, not the last frame's, so a slow drift is still passed on
  // once it adds up.
  if (std::abs(v - sent_volume_) < 1e-3f && std::abs(p - sent_pitch_) < 1e-3f &&
      std::abs(pn - sent_pan_) < 1e-3f)
    return;
  sent_volume_ = v;
  sent_pitch_ = p;
  sent_pan_ = pn;
  if (auto* b = engine().audio().backend()) b->update(*this, v, p, pn);
}

}  // namespace dravoline
