#pragma once
// A small physics scene for tests: an engine with a physics world, a ground box whose top is
// y = 0, and helpers to add boxes and step game time the way the headless runner does.

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace dravoline::test {

class PhysicsScene {
 public:
  PhysicsScene() : world(engine.add_system<PhysicsWorld>(engine)) {}

  GameObject& ground(const Vec3& size = {400, 1, 400}) {
    GameObject& g = engine.create("Ground");
    g.set_position({0, -size.y / 2, 0});
    g.add_component<BoxCollider>().size = size;
    return g;
  }

  // A box; with mass > 0 it gets a Rigidbody.
  GameObject& box(const std::string& name, const Vec3& pos, const Vec3& size, float mass = 0,
                  bool trigger = false, GameObject* parent = nullptr) {
    GameObject& o = engine.create(name, parent);
    o.set_position(pos);
    auto& c = o.add_component<BoxCollider>();
    c.size = size;
    c.is_trigger = trigger;
    if (mass > 0) o.add_component<Rigidbody>().mass = static_cast<float>(mass);
    return o;
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(1.0 / 60);
  }
  void run(double seconds) { frames(static_cast<int>(std::lround(seconds * 60))); }

  Engine engine;
  PhysicsWorld& world;
};

// Writes the trigger contacts its object receives into a log that outlives it, as
// "enter PATH [TAG]" and "exit PATH [TAG]" of the other collider's object.
class ContactLog : public Component {
 public:
  explicit ContactLog(std::vector<std::string>& log) : log_(&log) {}
  void on_trigger_enter(Collider& other) override { write("enter", other); }
  void on_trigger_exit(Collider& other) override { write("exit", other); }

 private:
  void write(const char* what, Collider& other) {
    log_->push_back(std::string(what) + " " + other.object().path() + " [" + other.object().tag() +
                    "]");
  }
  std::vector<std::string>* log_;
};

}  // namespace dravoline::test
