#pragma once
// Sound output: the engine's audio backend on an SDL audio device, in stereo, mixing with our
// own mixer.

#include <SDL2/SDL.h>

#include <memory>

#include "desktop/MixerBackend.h"

namespace dravoline {

class Log;

class SdlAudio : public MixerBackend {
 public:
  // Null (with a log line) when there is no audio device; the game then plays silently.
  static std::unique_ptr<SdlAudio> open(Log& log);
  ~SdlAudio() override;

 private:
  SdlAudio() = default;
  static void callback(void* self, Uint8* stream, int bytes);

  SDL_AudioDeviceID device_ = 0;
};

}  // namespace dravoline
