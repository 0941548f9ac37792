#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace dravoline {

void AudioSource::play() {
  if (!is_active_and_enabled() || !clip) return;
  delayed_until_ = -1;
  started_at_ = time().unscaled_time();
  engine().audio().record({clip->name, object().path(), volume, false, loop});
  if (auto* b = engine().audio().backend()) b->play(*this, clip, volume, loop, false);
}

void AudioSource::play_delayed(double seconds) {
  if (!is_active_and_enabled() || !clip) return;
  delayed_until_ = time().unscaled_time() + seconds;
}

void AudioSource::play_one_shot(const ClipRef& one_shot, float volume_scale) {
  if (!is_active_and_enabled() || !one_shot) return;
  const float v = volume * volume_scale;
  engine().audio().record({one_shot->name, object().path(), v, true, false});
  if (auto* b = engine().audio().backend()) b->play(*this, one_shot, v, false, true);
}

void AudioSource::stop() {
  const bool was = is_playing();
  started_at_ = -1;
  delayed_until_ = -1;
  if (was)
    if (auto* b = engine().audio().backend()) b->stop(*this);
}

bool AudioSource::is_playing() const {
  if (started_at_ < 0 || !clip) return false;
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
}

}  // namespace dravoline
