/*
 * Advances named states and single clips by the frame's delta time; play() stores just a name,
 * which update() looks up each frame, so an unknown name leaves the time still.
 */
#include "platform/ui/Animator.h"

#include <cmath>

#include "platform/core/Time.h"

namespace dravoline {

const Animator::State* Animator::find(const std::string& name) const {
  for (auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

void Animator::play(const std::string& state) {
  current_ = state;
  normalized_ = 0;
}

void Animator::on_create() {
  if (current_.empty() && !states.empty()) current_ = states.front().name;
}

void Animator::update() {
  const State* s = find(current_);
  if (!s || s->length <= 0) return;
  normalized_ += time().delta_time() * speed / s->length;
  // Looping keeps the remainder: 0.9 plus 0.3 goes on from 0.2.
  if (s->loop)
    normalized_ = std::fmod(normalized_, 1.0);
  else if (normalized_ > 1)
    normalized_ = 1;
}

void Animation::update() {
  if (!playing_) return;
  time_ += time().delta_time();
  if (time_ >= length) {
    time_ = length;
    playing_ = false;
  }
}

}  // namespace dravoline
