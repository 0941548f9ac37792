// Every button of the game's scenes calls an operation that its target has: a binding by name
// that reaches nothing would make a click do nothing, silently.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "support/GameFixture.h"

namespace dravoline {
namespace {

using test::GameFixture;

// One component with the operation is enough; a target without components has none.
bool has_operation(const GameObject& target, const std::string& operation) {
  for (const auto& c : target.components())
    if (c->has_operation(operation)) return true;
  return false;
}

// The parameter is the name of the scene to start in.
class ButtonBindings : public ::testing::TestWithParam<const char*> {};

TEST_P(ButtonBindings, EveryBindingNamesAnOperationOfItsTarget) {
  GameFixture fx({}, GetParam());
  fx.start();
  fx.frames(2);
  // Stops here if another scene is loaded, since the scan below would then pass or fail for the
  // wrong buttons.
  ASSERT_EQ(fx.engine().scene_name(), GetParam());

  int bindings = 0;
  // Faults are gathered rather than asserted one by one, so a single run reports all of a scene's
  // broken bindings.
  std::string missing;
  for (GameObject* o : fx.engine().all_objects())
    for (const auto& c : o->components()) {
      const auto* button = dynamic_cast<const Button*>(c.get());
      if (!button) continue;
      for (const Button::Binding& b : button->on_click) {
        ++bindings;
        // The null check comes first because has_operation() takes a reference.
        if (!b.target)
          missing += "\n  " + o->path() + " calls " + b.operation + " on no object";
        else if (!has_operation(*b.target, b.operation))
          missing += "\n  " + o->path() + " calls " + b.target->path() + " " + b.operation +
                     ", which it does not have";
      }
    }
  // Without this, a scene where no button was found would pass with nothing checked.
  EXPECT_GT(bindings, 0);
  EXPECT_TRUE(missing.empty()) << "buttons whose operation is missing:" << missing;
}

INSTANTIATE_TEST_SUITE_P(Scenes, ButtonBindings, ::testing::Values("Garage", "GamePlay"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace dravoline
