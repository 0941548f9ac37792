#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace dravoline {

enum class TextAlign { left, center, right };

class Text : public Component {
 public:
  std::string text;
  Vec4 color{1, 1, 1, 1};
  int font_size = 28;
  TextAlign align = TextAlign::center;
  int visible_characters = -1;  // -1: all; the text animation reveals the text bit by bit
  // A dark edge round the glyphs, for text that stands on the world rather than on a panel.
  bool outline = false;
};

}  // namespace dravoline
