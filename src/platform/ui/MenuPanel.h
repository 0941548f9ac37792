#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace dravoline {

class GameObject;

// A panel that takes the keyboard and gamepad focus while it is the top one shown (see UiFocus).
// Panels without one (the driving display, its on-screen pedals) never do: there the arrows drive.
class MenuPanel : public Component {
 public:
  // The buttons that take the focus when the panel comes up, the first one shown winning (GO
  // once the mission's start group is up); without one shown, the first button in the panel.
  std::vector<GameObject*> defaults;
};

}  // namespace dravoline
