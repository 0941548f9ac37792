/*
 * Keeps a list of playing voices and renders them block by block into a float buffer. The control
 * calls only edit voice fields or target volumes under the mutex; the sound changes when the next
 * mix reads them. That mix adds up the voices, drops the finished ones and passes the sum through
 * a limiter whose gain carries over between blocks. Mono and stereo mixing advance the same voice
 * positions and limiter, so a block rendered by one is not heard again by the other.
 */
#include "desktop/Mixer.h"

#include <algorithm>
#include <cmath>

namespace dravoline {

void Mixer::play(const void* source, Samples samples, float volume, bool loop, bool one_shot,
                 float pitch, float pan, AudioCategory category) {
  if (!samples || samples->empty()) return;
  std::lock_guard lock(mutex_);
  // The old main voice fades out while the new one already plays, so a source can briefly hold
  // two. A fade already running has fade_left at 0 or above and is not restarted.
  if (!one_shot)
    for (Voice& v : voices_)
      if (v.source == source && !v.one_shot && v.fade_left < 0) v.fade_left = kFadeSamples;
  if (voices_.size() >= kMaxVoices) {
    // Make room by dropping the oldest voice (one-shots first).
    auto victim =
        std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.one_shot; });
    // Voices are appended and erased in order, so the first match is the oldest. It is cut without
    // a fade.
    voices_.erase(victim != voices_.end() ? victim : voices_.begin());
  }
  // Volume and target start equal, so a new voice does not glide in. The lower pitch bound keeps
  // the position moving forward.
  voices_.push_back(Voice{source, std::move(samples), 0, volume, loop, one_shot, -1,
                          std::clamp(pitch, 0.05f, 8.0f), std::clamp(pan, -1.0f, 1.0f), volume, 0,
                          std::min(static_cast<std::size_t>(category), kAudioCategories - 1)});
}

void Mixer::set_voice(const void* source, float volume, float pitch, float pan) {
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_)
    if (v.source == source && !v.one_shot && v.fade_left < 0) {
      v.target_volume = std::max(volume, 0.0f);
      v.pitch = std::clamp(pitch, 0.05f, 8.0f);
      v.pan = std::clamp(pan, -1.0f, 1.0f);
    }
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

void Mixer::set_category_volume(AudioCategory category, float volume) {
  std::lock_guard lock(mutex_);
  const auto c = static_cast<std::size_t>(category);
  if (c < kAudioCategories) category_target_[c] = std::clamp(volume, 0.0f, 1.0f);
}

std::size_t Mixer::voice_count() const {
  std::lock_guard lock(mutex_);
  return voices_.size();
}

float Mixer::level(const void* source) const {
  std::lock_guard lock(mutex_);
  for (const Voice& v : voices_)
    if (v.source == source && !v.one_shot && v.fade_left < 0) return v.level;
  return 0;
}

void Mixer::mix_voices(float* out, std::size_t frames, int channels) {
  std::fill(out, out + frames * static_cast<std::size_t>(channels), 0.0f);
  for (Voice& v : voices_) {
    const std::vector<float>& s = *v.samples;
    const double size = static_cast<double>(s.size());
    // Equal-power pan; a centred voice keeps its volume in each ear.
    const float angle = (v.pan + 1) * 0.25f * 3.14159265f;
    // Pan 0 gives an angle of π/4 and a gain of 1 in both ears; pan -1 gives about 1.41 left and 0
    // right.
    const float left = channels == 2 ? std::cos(angle) * 1.41421356f : 1.0f;
    const float right = std::sin(angle) * 1.41421356f;
    const float per_frame = 1.0f / static_cast<float>(std::max<std::size_t>(frames, 1));
    const float step = (v.target_volume - v.volume) * per_frame;
    float category = category_volume_[v.category];
    const float category_step = (category_target_[v.category] - category) * per_frame;
    double sum_sq = 0;
    std::size_t i = 0;
    for (; i < frames; ++i) {
      if (v.position >= size) {
        if (!v.loop) break;
        // Keeps the overshoot, so a loop stays in time: with 100 samples, position 100.5 becomes
        // 0.5.
        v.position = std::fmod(v.position, size);
      }
      float gain = v.volume * category;
      if (v.fade_left >= 0) {
        if (v.fade_left == 0) break;
        // Runs from 220/220 down to 1/220, across blocks if need be; reaching 0 marks the voice
        // for removal below.
        gain *= static_cast<float>(v.fade_left--) / kFadeSamples;
      }
      const auto at = static_cast<std::size_t>(v.position);
      const float frac = static_cast<float>(v.position - static_cast<double>(at));
      float sample = s[at];
      if (frac > 0) {
        // Past the last sample, a loop blends towards its first sample and other voices hold their
        // last.
        const std::size_t next = at + 1 < s.size() ? at + 1 : (v.loop ? 0 : at);
        sample += (s[next] - sample) * frac;
      }
      const float x = sample * gain;
      sum_sq += static_cast<double>(x) * x;
      if (channels == 2) {
        out[2 * i] += x * left;
        out[2 * i + 1] += x * right;
      } else {
        out[i] += x;
      }
      v.position += v.pitch;
      v.volume += step;
      category += category_step;
    }
    v.volume = v.target_volume;
    v.level =
        frames > 0 ? static_cast<float>(std::sqrt(sum_sq / static_cast<double>(frames))) : 0.0f;
  }
  // Updated only after the loop, because each voice must glide from the same starting category
  // volume.
  category_volume_ = category_target_;
  std::erase_if(voices_, [](const Voice& v) {
    return v.fade_left == 0 || (!v.loop && v.position >= static_cast<double>(v.samples->size()));
  });
}

void Mixer::mix(float* out, std::size_t frames) {
  // The mutex is not recursive: mix_voices and limit expect it held and must not lock it
  // themselves.
  std::lock_guard lock(mutex_);
  mix_voices(out, frames, 1);
  limit(out, frames, 1);
}

void Mixer::mix_stereo(float* out, std::size_t frames) {
  std::lock_guard lock(mutex_);
  mix_voices(out, frames, 2);
  limit(out, frames, 2);
}

void Mixer::limit(float* out, std::size_t frames, int channels) {
  // A loud moment is turned down at once to the ceiling and let back up over about 0.2 s, so a
  // crash over a revving engine and a siren dips the mix instead of clipping it. Both ears share
  // one gain, so the picture between them stays.
  constexpr float kRelease = 1.0f / (0.2f * kSampleRate);
  const auto n = static_cast<std::size_t>(channels);
  for (std::size_t i = 0; i < frames; ++i) {
    float* frame = out + i * n;
    float loudest = 0;
    for (std::size_t c = 0; c < n; ++c)
      loudest = std::max(loudest, std::abs(frame[c] * listener_volume_));
    // A peak of 1.8 sets the gain to 0.5, which then takes about 0.1 s to return to 1. Silence
    // never gets here, so there is no division by zero.
    if (loudest * limiter_gain_ > kCeiling) limiter_gain_ = kCeiling / loudest;
    const float g = listener_volume_ * limiter_gain_;
    for (std::size_t c = 0; c < n; ++c) frame[c] = std::clamp(frame[c] * g, -kCeiling, kCeiling);
    limiter_gain_ = std::min(1.0f, limiter_gain_ + kRelease);
  }
}

}  // namespace dravoline
