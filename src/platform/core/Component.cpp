/*
 * Connects a component to the engine services reached through its object. Named operations are
 * looked up in operations(), either called at once or handed to the scheduler under this
 * component's pointer, and enabling goes through the engine's transition.
 */
#include "platform/core/Component.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace dravoline {

Engine& Component::engine() const {
  return object_->engine();
}
const Time& Component::time() const {
  return engine().time();
}
const Input& Component::input() const {
  return engine().input();
}

void Component::set_enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Before creation, after destruction or under an inactive object only the switch changes, and no
  // hook is delivered here.
  if (!receiving() || !object_->active_in_hierarchy()) return;
  engine().transition(*this, on ? Life::enabled : Life::created);
}

bool Component::is_active_and_enabled() const {
  return enabled_ && alive() && object_->active_in_hierarchy();
}

bool Component::call(std::string_view operation) {
  for (const auto& o : operations())
    if (o.name == operation) {
      o.fn(*this);
      return true;
    }
  return false;
}

bool Component::has_operation(std::string_view operation) const {
  auto ops = operations();
  return std::any_of(ops.begin(), ops.end(),
                     [&](const Operation& o) { return o.name == operation; });
}

void Component::invoke(std::string_view operation, double delay) {
  // A negative delay counts as zero: at time 10, a delay of -2 is due at 10. The final -1 marks a
  // single call.
  engine().scheduler().schedule(this, operation, time().time() + std::max(0.0, delay), -1);
}

void Component::invoke_repeating(std::string_view operation, double delay, double interval) {
  // The interval is kept at zero or above so that a negative one is not taken for the -1 that
  // invoke() passes.
  engine().scheduler().schedule(this, operation, time().time() + std::max(0.0, delay),
                                std::max(0.0, interval));
}

void Component::cancel_invoke(std::string_view operation) {
  engine().scheduler().cancel(this, operation);
}

void Component::cancel_all_invokes() {
  engine().scheduler().cancel_all(this);
}

bool Component::is_invoking(std::string_view operation) const {
  return engine().scheduler().pending(this, operation);
}

void Component::start_routine(Routine routine) {
  engine().start_routine(*this, std::move(routine));
}

void Component::stop_all_routines() {
  engine().stop_routines(*this);
}

}  // namespace dravoline
