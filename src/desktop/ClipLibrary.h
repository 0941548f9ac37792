#pragma once
// The samples behind the game's clips. The game names its clips (headless runs carry no
// samples); the library synthesises each name once and hands out shared samples, which the
// mixer keeps alive while a voice plays them.

#include <map>
#include <string>

#include "desktop/Mixer.h"
#include "platform/audio/AudioClip.h"

namespace dravoline {

class ClipLibrary {
 public:
  // Makes every known clip now, so that nothing is synthesised in the middle of play.
  void preload();
  // A clip's own samples when it has any, else the samples made for its name.
  Mixer::Samples samples_for(const AudioClip& clip);

 private:
  std::map<std::string, Mixer::Samples, std::less<>> by_name_;
};

}  // namespace dravoline
