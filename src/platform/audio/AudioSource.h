#pragma once
// An audio source on an object: a clip with a volume, played, looped, delayed or stopped, and
// one-shots of other clips. A disabled source plays nothing and stops when disabled.
// A positioned source (`spatial`) is quieter with distance from the listener and panned by its
// side of it; its volume, pitch and pan follow it every frame while it plays.

#include "platform/audio/AudioCategory.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace dravoline {

class AudioSource : public Component {
 public:
  ClipRef clip;
  float volume = 1;
  bool loop = false;
  bool play_on_awake = false;  // plays each time the source is enabled
  float pitch = 1;             // playback rate; may change while playing
  bool spatial = false;
  float min_distance = 6;    // m within which a positioned source plays at full volume
  float max_distance = 150;  // m beyond which it is silent
  AudioCategory category = AudioCategory::effects;

  // What the listener hears of this source now: its distance gain (1 unless positioned) and
  // pan (-1 left … 1 right).
  float distance_gain() const;
  float pan() const;

  void play();
  void play_delayed(double seconds);
  void play_one_shot(const ClipRef& one_shot, float volume_scale = 1);
  void stop();
  bool is_playing() const;

  void on_enable() override;
  void on_disable() override;
  void update() override;

 private:
  double started_at_ = -1;  // unscaled time of the last play(), -1 when stopped
  double delayed_until_ = -1;
  float sent_volume_ = -1, sent_pitch_ = 1, sent_pan_ = 0;  // as the backend last heard them
  void send_changes();
};

}  // namespace dravoline
