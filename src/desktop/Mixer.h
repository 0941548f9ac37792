#pragma once
// The sound mixer: voices of mono 44.1 kHz samples, each with a volume and an optional loop,
// summed under the global listener volume. A source's main voice is replaced by its next play
// and ended by stop (with a short fade, so it does not click); one-shots have voices of their
// own that play to their end. Called from the game thread and the audio device's thread.
// A limiter on the sum keeps its peak at kCeiling: a loud moment is turned down at once and let
// back up over a fifth of a second, instead of being clipped flat.

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace dravoline {

class Mixer {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kFadeSamples = 220;  // 5 ms
  static constexpr std::size_t kMaxVoices = 48;
  static constexpr float kCeiling = 0.9f;  // the mix's peak, clear of clipping

  using Samples = std::shared_ptr<const std::vector<float>>;

  // `source` only identifies a source's voices; it is never followed.
  void play(const void* source, Samples samples, float volume, bool loop, bool one_shot);
  void stop(const void* source);
  void set_listener_volume(float volume);

  // Writes `frames` mono samples (replacing what is in `out`).
  void mix(float* out, std::size_t frames);
  std::size_t voice_count() const;

 private:
  struct Voice {
    const void* source;
    Samples samples;
    std::size_t position = 0;
    float volume = 1;
    bool loop = false;
    bool one_shot = false;
    int fade_left = -1;  // samples until silent after a stop; -1 while playing
  };

  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  float listener_volume_ = 1;
  float limiter_gain_ = 1;
};

}  // namespace dravoline
