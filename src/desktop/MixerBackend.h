#pragma once
// The engine's audio backend on our own mixer, without a device: the sound card's backend
// (SdlAudio) pulls its mix, and tests read the mixer's buffer directly.

#include "desktop/ClipLibrary.h"
#include "desktop/Mixer.h"
#include "platform/audio/AudioSystem.h"

namespace dravoline {

class MixerBackend : public AudioBackend {
 public:
  // Makes every known clip now, so that nothing is synthesised in the middle of play.
  void preload() { clips_.preload(); }

  void play(const AudioSource& source, const ClipRef& clip, float volume, bool loop,
            bool one_shot) override;
  void stop(const AudioSource& source) override { mixer_.stop(&source); }
  void set_listener_volume(float volume) override { mixer_.set_listener_volume(volume); }
  void set_category_volume(AudioCategory category, float volume) override {
    mixer_.set_category_volume(category, volume);
  }
  void update(const AudioSource& source, float volume, float pitch, float pan) override {
    mixer_.set_voice(&source, volume, pitch, pan);
  }

  Mixer& mixer() { return mixer_; }

 private:
  Mixer mixer_;
  ClipLibrary clips_;
};

}  // namespace dravoline
