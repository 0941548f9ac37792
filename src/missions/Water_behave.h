#pragma once
// The water hazard on the harbour's water volume. It carries the respawn points of the start
// zones ("MStartPoint1" … "MStartPoint10", by mission number), which the pause menu's respawn
// uses too.

#include <vector>

#include "platform/core/Component.h"

namespace dravoline {

class GameObject;

class Water_behave : public Component {
 public:
  std::vector<GameObject*> Respawn_Objects;
};

}  // namespace dravoline
