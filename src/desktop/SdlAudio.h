#pragma once
// Sound output: the engine's audio backend on an SDL audio device, mixing with our own mixer.

#include <SDL2/SDL.h>

#include <memory>

#include "desktop/ClipLibrary.h"
#include "desktop/Mixer.h"
#include "platform/audio/AudioSystem.h"

namespace dravoline {

class Log;

class SdlAudio : public AudioBackend {
 public:
  // Null (with a log line) when there is no audio device; the game then plays silently.
  static std::unique_ptr<SdlAudio> open(Log& log);
  ~SdlAudio() override;

  void play(const AudioSource& source, const ClipRef& clip, float volume, bool loop,
            bool one_shot) override;
  void stop(const AudioSource& source) override;
  void set_listener_volume(float volume) override { mixer_.set_listener_volume(volume); }

 private:
  SdlAudio() = default;
  static void callback(void* self, Uint8* stream, int bytes);

  SDL_AudioDeviceID device_ = 0;
  Mixer mixer_;
  ClipLibrary clips_;
};

}  // namespace dravoline
