#pragma once
// A button: a click calls named operations on target objects (bound by the scene) and any extra
// handlers.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace dravoline {

class GameObject;

class Button : public Component {
 public:
  struct Binding {
    GameObject* target;
    std::string operation;
  };
  bool interactable = true;
  std::vector<Binding> on_click;
  std::vector<std::function<void()>> handlers;

  void bind(GameObject& target, std::string operation) {
    on_click.push_back({&target, std::move(operation)});
  }
  // Runs the bindings; false when the button cannot be clicked now (inactive or not interactable).
  bool click();
};

}  // namespace dravoline
