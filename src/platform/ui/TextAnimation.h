#pragma once
// Animated text: set a text, reset it, and play it after a delay, revealing the characters one
// after another on the Text of the same object.

#include <string>

#include "platform/core/Component.h"

namespace dravoline {

class Text;

class TextAnimation : public Component {
 public:
  double characters_per_second = 40;

  void set_text(const std::string& text);
  // Hides the text and stops any reveal.
  void reset();
  // Starts revealing after `delay` seconds of game time.
  void play(double delay = 0);
  bool playing() const { return playing_; }

  void update() override;

 private:
  Text* target();
  bool playing_ = false;
  double start_at_ = 0;
};

}  // namespace dravoline
