#pragma once
// The sound mixer: voices of mono 44.1 kHz samples, each with a volume and an optional loop,
// summed under the global listener volume. A source's main voice is replaced by its next play
// and ended by stop (with a short fade, so it does not click); one-shots have voices of their
// own that play to their end. A voice also has a playback rate (its pitch) and a place between
// the ears (its pan), which a source's main voice may change while it plays (an engine's revs).
// The device hears the stereo mix. A limiter keeps each mix's peak at kCeiling: a loud moment is
// turned down at once and let back up, instead of being clipped flat. Called from the game thread
// and the audio device's thread.

#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioCategory.h"

namespace dravoline {

class Mixer {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kFadeSamples = 220;  // 5 ms
  static constexpr std::size_t kMaxVoices = 48;
  static constexpr float kCeiling = 0.9f;  // the mix's peak, clear of clipping

  using Samples = std::shared_ptr<const std::vector<float>>;

  // `source` only identifies a source's voices; it is never followed. `pitch` is the playback
  // rate (2: an octave up), `pan` -1 (left) … 1 (right).
  void play(const void* source, Samples samples, float volume, bool loop, bool one_shot,
            float pitch = 1, float pan = 0, AudioCategory category = AudioCategory::effects);
  // The volume, pitch and pan of the source's main voice from the next mix on (the volume glides
  // there over the mix, so it does not click).
  void set_voice(const void* source, float volume, float pitch, float pan);
  void stop(const void* source);
  void set_listener_volume(float volume);
  // The player's volume of a category (0…1), gliding there over the next mix like a voice's.
  void set_category_volume(AudioCategory category, float volume);

  // Writes `frames` mono samples (replacing what is in `out`).
  void mix(float* out, std::size_t frames);
  // Writes `frames` stereo frames, left and right interleaved (2 × frames floats).
  void mix_stereo(float* out, std::size_t frames);
  std::size_t voice_count() const;
  // Root mean square of what the source's main voice added to the last mix (with its category's
  // volume, before the listener volume), 0 when it has none.
  float level(const void* source) const;

 private:
  struct Voice {
    const void* source;
    Samples samples;
    double position = 0;  // in samples, fractional with a pitch
    float volume = 1;
    bool loop = false;
    bool one_shot = false;
    int fade_left = -1;  // samples until silent after a stop; -1 while playing
    float pitch = 1;
    float pan = 0;
    float target_volume = 1;
    float level = 0;
    std::size_t category = 1;
  };

  // Adds every voice into `out` with `channels` (1 or 2) interleaved, then drops finished ones.
  void mix_voices(float* out, std::size_t frames, int channels);
  // Holds the mix under kCeiling with the listener volume applied.
  void limit(float* out, std::size_t frames, int channels);

  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  float listener_volume_ = 1;
  std::array<float, kAudioCategories> category_volume_{1, 1, 1};  // as the last mix ended
  std::array<float, kAudioCategories> category_target_{1, 1, 1};
  float limiter_gain_ = 1;
};

}  // namespace dravoline
