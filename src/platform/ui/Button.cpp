#include "platform/ui/Button.h"

#include "platform/core/Engine.h"

namespace dravoline {

bool Button::click() {
  if (!interactable || !is_active_and_enabled()) return false;
  // Copy: a handler may rebind or destroy this button.
  auto bindings = on_click;
  auto extra = handlers;
  for (auto& b : bindings)
    if (!b.target->call(b.operation))
      engine().log().write("Button " + object().path() + ": " + b.target->path() +
                           " has no operation " + b.operation);
  for (auto& h : extra) h();
  return true;
}

}  // namespace dravoline
