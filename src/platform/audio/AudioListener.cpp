#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace dravoline {

void AudioListener::hear() {
  // With the free camera out, both cameras are live: the one tagged as the main camera hears.
  if (object().tag() != "MainCamera") return;
  engine().audio().set_listener({object().position(), object().right()});
}

}  // namespace dravoline
