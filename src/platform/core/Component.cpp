/*
 * Turns a component's requests into work for its engine: switching on or off, calling operations
 * by name, and starting timed calls or routines. The component keeps just its own flags; lifecycle
 * steps go to Engine::transition, timed calls to the scheduler and routines to the engine's list.
 * Scheduling calls that take a name check it against operations() first. Since engine() goes
 * through object_, these requests need a component that already has its object.
 */
#include "platform/core/Component.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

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
  // The flag alone changes for a component not yet created or on an inactive object; the engine
  // reads it when it next tries to enable the component. Otherwise on_enable or on_disable runs
  // before this returns.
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

namespace {

// The component's class as written, for log lines.
std::string class_name(const Component& c) {
  const char* mangled = typeid(c).name();
  int status = 0;
  // __cxa_demangle returns memory from malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> plain(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && plain ? plain.get() : mangled;
  if (name.starts_with("dravoline::")) name.erase(0, 11);
  return name;
}

}  // namespace

// The result points into the table behind operations(), so that table must outlive its use.
const Operation* Component::find_operation(const void* member, std::string_view (*member_name)(),
                                           const char* call) const {
  for (const auto& o : operations())
    if (o.member == member) return &o;
  engine().log().write(class_name(*this) + "::" + call + "<&" + std::string(member_name()) +
                       ">: not in the operation table; ignored");
  return nullptr;
}

bool Component::knows(std::string_view operation, const char* call) const {
  if (has_operation(operation)) return true;
  engine().log().write(class_name(*this) + "::" + call + "(\"" + std::string(operation) +
                       "\"): no such operation; ignored");
  return false;
}

// A negative delay counts as zero: at time 10, a delay of -2 is due at 10, not 8.
void Component::schedule(std::string_view operation, double delay, double interval) {
  engine().scheduler().schedule(this, operation, time().time() + std::max(0.0, delay), interval);
}

void Component::unschedule(std::string_view operation) {
  engine().scheduler().cancel(this, operation);
}

bool Component::scheduled(std::string_view operation) const {
  return engine().scheduler().pending(this, operation);
}

void Component::invoke(std::string_view operation, double delay) {
  if (knows(operation, "invoke")) schedule(operation, delay, -1);
}

// The interval is raised to at least 0 because schedule takes a negative one to mean a single
// call.
void Component::invoke_repeating(std::string_view operation, double delay, double interval) {
  if (knows(operation, "invoke_repeating")) schedule(operation, delay, std::max(0.0, interval));
}

void Component::cancel_invoke(std::string_view operation) {
  if (knows(operation, "cancel_invoke")) unschedule(operation);
}

void Component::cancel_all_invokes() {
  engine().scheduler().cancel_all(this);
}

bool Component::is_invoking(std::string_view operation) const {
  return knows(operation, "is_invoking") && scheduled(operation);
}

void Component::start_routine(Routine routine) {
  engine().start_routine(*this, std::move(routine));
}

void Component::stop_all_routines() {
  engine().stop_routines(*this);
}

}  // namespace dravoline
