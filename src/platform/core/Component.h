#pragma once
// A component: a piece of behaviour on a game object. The engine calls its lifecycle hooks in the
// order described in DESIGN.md ("Engine semantics").

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "platform/core/Operation.h"
#include "platform/core/Routine.h"

namespace dravoline {

class Engine;
class GameObject;
class Collider;
class Time;
class Input;

class Component {
 public:
  // The per-frame hooks, as a mask of those a component's class overrides: the engine keeps a
  // list per hook, so the many components without an update cost nothing a frame.
  enum Hook : std::uint8_t { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4 };
  template <typename T>
  static constexpr std::uint8_t hooks_of() {
    using Plain = void (Component::*)();
    std::uint8_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), Plain>) m |= kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::fixed_update), Plain>) m |= kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::late_update), Plain>) m |= kLateUpdate;
    return m;
  }

  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& object() const { return *object_; }
  Engine& engine() const;
  const Time& time() const;
  const Input& input() const;

  // Where a component is in its life. The engine moves it on with one function
  // (Engine::transition), which delivers the hooks that belong to each step:
  //   attached  not created yet (its object has not been active, or a batch is open)
  //   created   on_create delivered; not receiving (disabled, or its object is inactive)
  //   enabled   on_enable delivered and not yet matched by on_disable
  //   destroyed on_destroy delivered; freed at the end of the frame
  enum class Life : std::uint8_t { attached, created, enabled, destroyed };
  Life life() const { return life_; }
  // Neither destroyed nor waiting to be: what lookups see.
  bool alive() const { return life_ != Life::destroyed && !destroy_pending_; }

  // The component's own switch; it runs only while enabled and its object is active.
  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  bool is_active_and_enabled() const;

  // Lifecycle hooks.
  virtual void on_create() {}
  virtual void on_enable() {}
  virtual void on_disable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void fixed_update() {}
  virtual void late_update() {}
  virtual void on_trigger_enter(Collider&) {}
  virtual void on_trigger_exit(Collider&) {}
  virtual void on_destroy() {}

  // The operations that may be called by name.
  virtual std::span<const Operation> operations() const { return {}; }
  // Calls the named operation; false when this component has none of that name.
  bool call(std::string_view operation);
  bool has_operation(std::string_view operation) const;

  // Scheduled calls of this component's named operations, in game time. A name that is not in
  // this component's table is logged and nothing is scheduled, cancelled or found.
  void invoke(std::string_view operation, double delay);
  void invoke_repeating(std::string_view operation, double delay, double interval);
  void cancel_invoke(std::string_view operation);
  void cancel_all_invokes();
  bool is_invoking(std::string_view operation) const;

  // The same by member, invoke<&Timer::Timer_Start>(1.0): the name is the one this component's
  // table gives the member, so a misspelt name cannot compile, and a member left out of the table
  // is logged like an unknown name. Interchangeable with the name forms (buttons and scene data
  // schedule and cancel by name).
  template <auto Member>
  void invoke(double delay) {
    if (const Operation* o = operation_of<Member>("invoke")) schedule(o->name, delay, -1);
  }
  template <auto Member>
  void invoke_repeating(double delay, double interval) {
    if (const Operation* o = operation_of<Member>("invoke_repeating"))
      schedule(o->name, delay, std::max(0.0, interval));
  }
  template <auto Member>
  void cancel_invoke() {
    if (const Operation* o = operation_of<Member>("cancel_invoke")) unschedule(o->name);
  }
  template <auto Member>
  bool is_invoking() const {
    const Operation* o = operation_of<Member>("is_invoking");
    return o && scheduled(o->name);
  }

  // Runs the routine up to its first wait, then steps it once per frame. It ends when this
  // component's object is deactivated or destroyed.
  void start_routine(Routine routine);
  void stop_all_routines();

 private:
  friend class Engine;
  friend class GameObject;

  template <auto Member>
  const Operation* operation_of(const char* call) const {
    using C = typename detail::member_class<decltype(Member)>::type;
    static_assert(std::is_base_of_v<Component, C>, "a scheduled call is a member of a component");
    return find_operation(&detail::member_key<Member>, &detail::member_name<Member>, call);
  }
  // The table's entry for a member; null, and a log line, when the table has none.
  const Operation* find_operation(const void* member, std::string_view (*member_name)(),
                                  const char* call) const;
  // Whether the table has the name; a log line when it has not.
  bool knows(std::string_view operation, const char* call) const;
  void schedule(std::string_view operation, double delay, double interval);  // < 0: once
  void unschedule(std::string_view operation);
  bool scheduled(std::string_view operation) const;
  GameObject* object_ = nullptr;
  std::uint8_t hooks_ = 0;
  std::uint64_t order_ = 0;  // the engine's order of visits: object creation, then attachment
  bool receiving() const { return life_ == Life::created || life_ == Life::enabled; }

  Life life_ = Life::attached;
  bool enabled_ = true;           // the switch
  bool started_ = false;          // start delivered
  bool destroy_pending_ = false;  // destroyed at the end of the frame
};

}  // namespace dravoline
