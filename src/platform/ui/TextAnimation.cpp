/*
 * Reveals text by elapsed game time: play() stores a start time, and update() recomputes the count
 * from it, so uneven frames cause no drift.
 */
#include "platform/ui/TextAnimation.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace dravoline {

Text* TextAnimation::target() {
  return object().get_component<Text>();
}

void TextAnimation::set_text(const std::string& text) {
  if (Text* t = target()) {
    t->text = text;
    t->visible_characters = 0;
  }
  // New text stays at zero characters until play() is called.
  playing_ = false;
}

void TextAnimation::reset() {
  if (Text* t = target()) t->visible_characters = 0;
  playing_ = false;
}

void TextAnimation::play(double delay) {
  playing_ = true;
  start_at_ = time().time() + delay;
  if (Text* t = target()) t->visible_characters = 0;
}

void TextAnimation::update() {
  if (!playing_) return;
  Text* t = target();
  if (!t) return;
  const double elapsed = time().time() - start_at_;
  // Still within the delay; play() already zeroed the count.
  if (elapsed < 0) return;
  const auto total = static_cast<int>(t->text.size());
  // At 40 per second, 0.06 s gives floor(2.4) = 2.
  const int shown = static_cast<int>(std::floor(elapsed * characters_per_second));
  // Empty text ends here at once, as 0 >= 0.
  if (shown >= total) {
    t->visible_characters = -1;
    playing_ = false;
  } else {
    t->visible_characters = shown;
  }
}

}  // namespace dravoline
