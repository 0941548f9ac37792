#pragma once
// An audio source on an object: a clip with a volume, played, looped, delayed or stopped, and
// one-shots of other clips. A disabled source plays nothing and stops when disabled.

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace dravoline {

class AudioSource : public Component {
 public:
  ClipRef clip;
  float volume = 1;
  bool loop = false;
  bool play_on_awake = false;  // plays each time the source is enabled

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
};

}  // namespace dravoline
