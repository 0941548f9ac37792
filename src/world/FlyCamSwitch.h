#pragma once

#include "platform/core/Component.h"

namespace dravoline {

class GameObject;

// Switches the view between the follow camera and the free-flying camera with a key ("f"). The
// camera in use carries the "MainCamera" tag, which the renderer draws from.
class FlyCamSwitch : public Component {
 public:
  GameObject* free_camera = nullptr;
  GameObject* follow_camera = nullptr;
  const char* key = "f";

  void Toggle();
  void update() override;
  std::span<const Operation> operations() const override;
};

}  // namespace dravoline
