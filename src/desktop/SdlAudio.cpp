/*
 * Opens an audio device whose callback pulls sound from the inherited mixer. The object itself is
 * the callback's user data, so it must stay at one address while the device is open.
 */
#include "desktop/SdlAudio.h"

#include <string>

#include "platform/core/Log.h"

namespace dravoline {

std::unique_ptr<SdlAudio> SdlAudio::open(Log& log) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log.write(std::string("Sound off: ") + SDL_GetError());
    return nullptr;
  }
  auto audio = std::unique_ptr<SdlAudio>(new SdlAudio());
  // Done before the device exists, so no callback can run meanwhile.
  audio->preload();
  SDL_AudioSpec want{};
  want.freq = Mixer::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;  // about 23 ms: short enough for UI sounds
  want.callback = &SdlAudio::callback;
  want.userdata = audio.get();
  SDL_AudioSpec got{};
  // No allowed changes: SDL converts our stereo float stream to whatever the device wants.
  audio->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (audio->device_ == 0) {
    log.write(std::string("Sound off: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // SDL opens devices paused; callbacks begin here.
  SDL_PauseAudioDevice(audio->device_, 0);
  return audio;
}

SdlAudio::~SdlAudio() {
  // Closed first: no callback may reach the mixer once the base class is destroyed.
  if (device_) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::callback(void* self, Uint8* stream, int bytes) {
  auto* audio = static_cast<SdlAudio*>(self);
  // Bytes to stereo frames: 8192 bytes are 1024.
  audio->mixer().mix_stereo(reinterpret_cast<float*>(stream),
                            static_cast<std::size_t>(bytes) / (2 * sizeof(float)));
}

}  // namespace dravoline
