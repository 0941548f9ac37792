#pragma once
// The global listener volume and a record of the sounds that start (the newest kHistory of them).
// The desktop front end installs a backend that mixes them; headless runs only record.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/AudioCategory.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"

namespace dravoline {

class AudioSource;

struct PlayRecord {
  std::string clip;
  std::string source;  // path of the source's object
  float volume = 1;    // source volume × one-shot scale, before the listener volume
  bool one_shot = false;
  bool loop = false;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // A source's play replaces its previous sound and is what stop ends; a one-shot gets a voice of
  // its own that plays to its end.
  virtual void play(const AudioSource& source, const ClipRef& clip, float volume, bool loop,
                    bool one_shot) = 0;
  virtual void stop(const AudioSource& source) = 0;
  virtual void set_listener_volume(float volume) = 0;
  // The player's volume of a category, multiplied into each of its sounds (under the listener's).
  virtual void set_category_volume(AudioCategory category, float volume) {
    (void)category, (void)volume;
  }
  // The volume, pitch and pan of the source's playing sound changed (an engine's revs, a car
  // driving past the camera). Backends that cannot change a sound ignore it.
  virtual void update(const AudioSource& source, float volume, float pitch, float pan) {
    (void)source, (void)volume, (void)pitch, (void)pan;
  }
};

// Where the sound is heard from: the main camera's ears.
struct ListenerPose {
  Vec3 position{0, 0, 0};
  Vec3 right{1, 0, 0};
};

class AudioSystem {
 public:
  float listener_volume() const { return listener_volume_; }
  void set_listener_volume(float v);
  // 0…1; every category starts at 1.
  float category_volume(AudioCategory c) const {
    return category_volumes_[static_cast<std::size_t>(c)];
  }
  void set_category_volume(AudioCategory c, float v);

  // Bounded, so hours of play keep the same size; the runner takes what it needs at each
  // snapshot, far fewer than this.
  static constexpr std::size_t kHistory = 256;

  // The newest sounds played, oldest first, and those since the last take_recent() that are
  // still held.
  const std::deque<PlayRecord>& history() const { return history_; }
  std::vector<PlayRecord> take_recent();

  // A new backend hears the category volumes at once (the listener volume is its owner's).
  void set_backend(AudioBackend* backend);
  AudioBackend* backend() const { return backend_; }

  void record(PlayRecord r);

  // Set each frame by the AudioListener; positioned sources are heard from there (without one
  // they play as if at the listener).
  void set_listener(const ListenerPose& pose) {
    listener_ = pose;
    has_listener_ = true;
  }
  const ListenerPose* listener() const { return has_listener_ ? &listener_ : nullptr; }

 private:
  float listener_volume_ = 1;
  std::array<float, kAudioCategories> category_volumes_{1, 1, 1};
  std::deque<PlayRecord> history_;
  std::uint64_t recorded_ = 0;     // sounds recorded since the start
  std::uint64_t recent_from_ = 0;  // the count at the last take_recent()
  AudioBackend* backend_ = nullptr;
  ListenerPose listener_{};
  bool has_listener_ = false;
};

}  // namespace dravoline
