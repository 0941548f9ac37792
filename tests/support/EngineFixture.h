#pragma once
// A bare engine for the engine's own tests: objects built by code, frames of 1/60 s stepped by
// hand, and a probe component that writes its hooks into one shared list of events.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"

namespace dravoline::test {

// Writes "label:hook" for each lifecycle hook; frame hooks (update, fixed, late) only when asked,
// so that lifecycle lists stay short.
class Probe : public Component {
 public:
  Probe() = default;
  Probe(std::string l, std::vector<std::string>* e) : label(std::move(l)), events(e) {}

  std::string label = "probe";
  std::vector<std::string>* events = nullptr;
  bool frame_hooks = false;
  int value = 0;  // a field that builders fill in; on_create records what it saw
  int value_at_create = -1;
  int creates = 0, enables = 0, disables = 0, starts = 0, updates = 0, fixed_updates = 0,
      late_updates = 0, destroys = 0;

  void on_create() override {
    ++creates;
    value_at_create = value;
    note("create");
  }
  void on_enable() override {
    ++enables;
    note("enable");
  }
  void on_disable() override {
    ++disables;
    note("disable");
  }
  void start() override {
    ++starts;
    note("start");
  }
  void update() override {
    ++updates;
    if (frame_hooks) note("update");
  }
  void fixed_update() override {
    ++fixed_updates;
    if (frame_hooks) note("fixed");
  }
  void late_update() override {
    ++late_updates;
    if (frame_hooks) note("late");
  }
  void on_destroy() override {
    ++destroys;
    note("destroy");
  }

  void note(const std::string& what) {
    if (events) events->push_back(label + ":" + what);
  }
};

class EngineFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void step(int frames = 1, double dt = kFrame) {
    for (int i = 0; i < frames; ++i) engine.frame(dt);
  }
  // Frames of 1/60 s covering `seconds` (rounded to whole frames).
  void step_seconds(double seconds) { step(static_cast<int>(std::lround(seconds / kFrame))); }

  GameObject& make(const std::string& name, GameObject* parent = nullptr) {
    return engine.create(name, parent);
  }
  Probe& probe(GameObject& o, const std::string& label) {
    return o.add_component<Probe>(label, &events);
  }
  // Events since the last call, so that a test can check one step at a time.
  std::vector<std::string> take_events() { return std::exchange(events, {}); }
  bool logged(const std::string& text) {
    const auto& lines = engine.log().lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }

  // Declared before the engine: its teardown still writes events.
  std::vector<std::string> events;
  Engine engine;
};

// Vectors compare within a small tolerance (transforms go through floats and quaternions).
inline ::testing::AssertionResult near(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
  if (glm::length(a - b) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

}  // namespace dravoline::test
