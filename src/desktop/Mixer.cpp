#include "desktop/Mixer.h"

#include <algorithm>
#include <cmath>

namespace dravoline {

void Mixer::play(const void* source, Samples samples, float volume, bool loop, bool one_shot) {
  if (!samples || samples->empty()) return;
  std::lock_guard lock(mutex_);
  if (!one_shot)
    for (Voice& v : voices_)
      if (v.source == source && !v.one_shot && v.fade_left < 0) v.fade_left = kFadeSamples;
  if (voices_.size() >= kMaxVoices) {
    // Make room by dropping the oldest voice (one-shots first).
    auto victim = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.one_shot; });
    voices_.erase(victim != voices_.end() ? victim : voices_.begin());
  }
  voices_.push_back(Voice{source, std::move(samples), 0, volume, loop, one_shot, -1});
}

void Mixer::stop(const void* source) {
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_)
    if (v.source == source && !v.one_shot && v.fade_left < 0) v.fade_left = kFadeSamples;
}

void Mixer::set_listener_volume(float volume) {
  std::lock_guard lock(mutex_);
  listener_volume_ = std::clamp(volume, 0.0f, 1.0f);
}

std::size_t Mixer::voice_count() const {
  std::lock_guard lock(mutex_);
  return voices_.size();
}

void Mixer::mix(float* out, std::size_t frames) {
  std::fill(out, out + frames, 0.0f);
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    const std::vector<float>& s = *v.samples;
    for (std::size_t i = 0; i < frames; ++i) {
      if (v.position >= s.size()) {
        if (!v.loop) break;
        v.position = 0;
      }
      float gain = v.volume;
      if (v.fade_left >= 0) {
        if (v.fade_left == 0) break;
        gain *= static_cast<float>(v.fade_left--) / kFadeSamples;
      }
      out[i] += s[v.position++] * gain;
    }
  }
  std::erase_if(voices_, [](const Voice& v) {
    return v.fade_left == 0 || (!v.loop && v.position >= v.samples->size());
  });
  constexpr float kRelease = 1.0f / (0.2f * kSampleRate);  // back to full gain in about 0.2 s
  for (std::size_t i = 0; i < frames; ++i) {
    const float y = out[i] * listener_volume_;
    if (std::abs(y) * limiter_gain_ > kCeiling) limiter_gain_ = kCeiling / std::abs(y);
    out[i] = std::clamp(y * limiter_gain_, -kCeiling, kCeiling);
    limiter_gain_ = std::min(1.0f, limiter_gain_ + kRelease);
  }
}

}  // namespace dravoline
