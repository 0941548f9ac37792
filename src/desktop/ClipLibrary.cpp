/*
 * Keeps one shared sample buffer per clip name, synthesized ahead by preload or at the first
 * request.
 */
#include "desktop/ClipLibrary.h"

#include "desktop/ClipSynth.h"

namespace dravoline {

void ClipLibrary::preload() {
  for (const ClipInfo& c : known_clips())
    if (!by_name_.count(c.name))
      by_name_[c.name] = std::make_shared<const std::vector<float>>(synthesize_clip(c.name));
}

Mixer::Samples ClipLibrary::samples_for(const AudioClip& clip) {
  // A clip with samples of its own bypasses the store: they are copied on each call and not kept
  // under its name.
  if (!clip.samples.empty()) return std::make_shared<const std::vector<float>>(clip.samples);
  auto it = by_name_.find(clip.name);
  if (it == by_name_.end())
    it = by_name_
             .emplace(clip.name, std::make_shared<const std::vector<float>>(
                                     synthesize_clip(clip.name, clip.length)))
             .first;
  return it->second;
}

}  // namespace dravoline
