/*
 * Keeps clamped volumes and a bounded log of started sounds; a volume change reaches the backend
 * at once when one is set and is otherwise just stored.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

namespace dravoline {

void AudioSystem::set_listener_volume(float v) {
  listener_volume_ = std::clamp(v, 0.0f, 1.0f);
  if (backend_) backend_->set_listener_volume(listener_volume_);
}

void AudioSystem::set_category_volume(AudioCategory c, float v) {
  category_volumes_[static_cast<std::size_t>(c)] = std::clamp(v, 0.0f, 1.0f);
  if (backend_) backend_->set_category_volume(c, category_volume(c));
}

void AudioSystem::set_backend(AudioBackend* backend) {
  backend_ = backend;
  if (backend_)
    for (std::size_t i = 0; i < kAudioCategories; ++i)
      backend_->set_category_volume(static_cast<AudioCategory>(i), category_volumes_[i]);
}

void AudioSystem::record(PlayRecord r) {
  history_.push_back(std::move(r));
  ++recorded_;
  if (history_.size() > kHistory) history_.pop_front();
}

std::vector<PlayRecord> AudioSystem::take_recent() {
  const std::uint64_t first_held = recorded_ - history_.size();
  // With 300 sounds recorded and 256 held, the oldest held is number 44; if 290 were taken before,
  // copying starts at position 246 and returns 10.
  const std::uint64_t from = std::max(recent_from_, first_held) - first_held;
  std::vector<PlayRecord> out(history_.begin() + static_cast<std::ptrdiff_t>(from), history_.end());
  recent_from_ = recorded_;
  return out;
}

}  // namespace dravoline
