#pragma once
// A system that the engine owns and drives alongside the components: the physics world, the ad
// network, the background fetcher.

namespace dravoline {

class GameObject;

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Start of a frame, before pending starts; unscaled time has already advanced.
  virtual void on_frame_begin() {}
  // One physics step of game time, after the components' fixed updates.
  virtual void on_fixed_step(double /*dt*/) {}
  // The object went from active to inactive in the hierarchy (or the other way).
  virtual void on_active_changed(GameObject& /*object*/, bool /*active*/) {}
  // The object is about to be freed.
  virtual void on_destroyed(GameObject& /*object*/) {}
};

}  // namespace dravoline
