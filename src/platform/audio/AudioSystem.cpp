#include "platform/audio/AudioSystem.h"

#include <algorithm>

namespace dravoline {

void AudioSystem::set_listener_volume(float v) {
  listener_volume_ = std::clamp(v, 0.0f, 1.0f);
  if (backend_) backend_->set_listener_volume(listener_volume_);
}

void AudioSystem::record(PlayRecord r) {
  history_.push_back(std::move(r));
}

std::vector<PlayRecord> AudioSystem::take_recent() {
  std::vector<PlayRecord> out(history_.begin() + static_cast<std::ptrdiff_t>(recent_from_),
                              history_.end());
  recent_from_ = history_.size();
  return out;
}

}  // namespace dravoline
