#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Tags.h"

namespace dravoline {

void AudioListener::hear() {
  // With the free camera out, both cameras are live: the one tagged as the main camera hears.
  if (object().tag() != kMainCameraTag) return;
  engine().audio().set_listener({object().position(), object().right()});
}

}  // namespace dravoline
