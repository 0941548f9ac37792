#include "desktop/MixerBackend.h"

#include "platform/audio/AudioSource.h"

namespace dravoline {

void MixerBackend::play(const AudioSource& source, const ClipRef& clip, float volume, bool loop,
                        bool one_shot) {
  if (!clip) return;
  // A one-shot keeps the pitch of its clip; the source's pitch belongs to its own sound.
  mixer_.play(&source, clips_.samples_for(*clip), volume, loop, one_shot,
              one_shot ? 1.0f : source.pitch, source.pan(), source.category);
}

}  // namespace dravoline
