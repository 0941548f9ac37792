/*
 * Plays a fall into the water as a chain of delayed calls. The trigger spawns two effects and has
 * the car stopped; the cover comes up after 1 s, ReSpawn moves the car 1 s later, and once it has
 * been set down blackscreenoff ends the chain after 2 s more, 4 s in all. With a host, the stages
 * are reported through water_step and the play acts on them; without one, this code drives the
 * camera, cover and engine itself. cancel_respawn breaks the chain off.
 */
#include "missions/Water_behave.h"

#include <array>
#include <limits>
#include <string>

#include "missions/MissionHost.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/FollowCamera.h"
#include "progress/Tags.h"

namespace dravoline {

void Water_behave::start() {
  look_up();
  if (blackScreen) blackScreen->set_active(false);
}

// Called again at the fall and at the respawn, so both use the host's current car and rig. Without
// a host, pointers set from outside are kept.
void Water_behave::look_up() {
  if (!host) return;
  camera = host->camera();
  // The player's car is the play controller's: opponents have car controllers too.
  Player = host->player_car();
}

FollowCamera* Water_behave::follow() const {
  return camera ? camera->get_component<FollowCamera>() : nullptr;
}

void Water_behave::set_follow(bool on) {
  if (FollowCamera* f = follow()) f->set_enabled(on);
}

void Water_behave::on_trigger_enter(Collider& other) {
  if (!other.object().compare_tag(progress::kPlayerColliderTag)) return;
  look_up();
  if (camera)
    if (auto* source = camera->get_component<AudioSource>())
      source->play_one_shot(water_sound, 0.7f);
  const Vec3 at = other.object().position();
  // A second fall before the first has finished leaves no effect of the first behind.
  destroy_effects();
  if (splash) splash_obj = &engine().instantiate(*splash, at, identity_quat());
  if (split) slpit_obj = &engine().instantiate(*split, at, identity_quat());
  // With a host the play state holds the camera and the car for the fall.
  if (host) {
    host->water_step(MissionHost::WaterStep::fell);
  } else {
    set_follow(false);
    if (auto* car = other.object().root().get_component<CarController>()) car->engine_stop();
  }
  invoke<&Water_behave::Off_splash>(0.5);
  invoke<&Water_behave::Off_split>(1.0);
  // A fall outside a running mission still goes through the respawn, but reports no failure and
  // plays no failure cue.
  if (host && host->mission_running()) {
    host->fail_mission(MissionHost::FailReason::into_the_harbour);
    host->play_cue(MissionHost::Cue::failed);
  }
}

void Water_behave::destroy_effects() {
  // The list holds the addresses of the two members, so clearing *fx clears the member itself.
  for (GameObject** fx : {&splash_obj, &slpit_obj}) {
    if (*fx && !(*fx)->destroyed()) engine().destroy(**fx);
    *fx = nullptr;
  }
}

void Water_behave::Off_splash() {
  if (splash_obj && !splash_obj->destroyed()) engine().destroy(*splash_obj);
  splash_obj = nullptr;
}

void Water_behave::Off_split() {
  // Only the effects of this fall: other "Splash" objects of the scene are not ours to remove.
  destroy_effects();
  if (host)
    host->water_step(MissionHost::WaterStep::covered);
  else if (blackScreen)
    blackScreen->set_active(true);
  invoke<&Water_behave::ReSpawn>(1.0);
}

void Water_behave::ReSpawn() {
  look_up();
  if (!Player) return;
  const Vec3 car = Player->position();
  float nearest = std::numeric_limits<float>::max();
  GameObject* chosen = nullptr;
  // Dist has 10 places, so with 12 points only the first 10 are measured, and a shorter list is
  // not overrun.
  const std::size_t n = std::min<std::size_t>(Respawn_Objects.size(), Dist.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (!Respawn_Objects[i]) continue;
    Dist[i] = glm::length(car - Respawn_Objects[i]->position());
    // Ties stay with the earlier point.
    if (Dist[i] < nearest) {
      nearest = Dist[i];
      chosen = Respawn_Objects[i];
    }
  }
  if (!chosen) return;
  // Without a host the car lands 10 units along negative x from the point and 2 above it: a point
  // at (50, 0, 30) gives (40, 2, 30).
  adPos = host ? host->side_offset(host->respawn_mission(chosen->name()), 2) : Vec3{-10, 2, 0};
  const Vec3 to = chosen->position() + adPos;
  // Looks from the landing place back to the point, in the example along (10, -2, 0) before
  // scaling to length 1. The offset must not be zero, or there is no direction to normalize.
  const Quat facing = look_rotation(glm::normalize(chosen->position() - to));
  if (auto* body = Player->get_component<Rigidbody>())
    body->teleport(to, facing);
  else {
    Player->set_position(to);
    Player->set_rotation(facing);
  }
  // Comes after the car has been moved, so that the camera snaps to the new place and not to the
  // water.
  if (FollowCamera* f = follow()) f->snap();
  invoke<&Water_behave::blackscreenoff>(2.0);
  if (host)
    host->water_step(MissionHost::WaterStep::placed);
  else
    set_follow(true);
}

void Water_behave::blackscreenoff() {
  // The play decides whether the car may drive again: under a result panel it may not.
  if (host) {
    host->water_step(MissionHost::WaterStep::done);
    return;
  }
  if (blackScreen) blackScreen->set_active(false);
  if (Player)
    if (auto* car = Player->get_component<CarController>()) car->engine_start();
}

// Goes by tag, so splash_obj and slpit_obj can still point at an effect destroyed here; the
// destroyed() tests in the other methods allow for that.
void Water_behave::SweepEffects() {
  for (GameObject* o : engine().find_all_with_tag(progress::kSplitSplashTag)) engine().destroy(*o);
}

void Water_behave::cancel_respawn() {
  // Off_splash needs no test: it is scheduled together with Off_split and is due half a second
  // earlier. With nothing pending the method must leave at once, or it would switch on a camera
  // follow that something else had turned off.
  if (!is_invoking<&Water_behave::Off_split>() && !is_invoking<&Water_behave::ReSpawn>() &&
      !is_invoking<&Water_behave::blackscreenoff>())
    return;
  cancel_invoke<&Water_behave::Off_splash>();
  cancel_invoke<&Water_behave::Off_split>();
  cancel_invoke<&Water_behave::ReSpawn>();
  cancel_invoke<&Water_behave::blackscreenoff>();
  destroy_effects();
  set_follow(true);
}

std::span<const Operation> Water_behave::operations() const {
  static constexpr std::array ops{
      op<&Water_behave::Off_splash>("Off_splash"),
      op<&Water_behave::Off_split>("Off_split"),
      op<&Water_behave::ReSpawn>("ReSpawn"),
      op<&Water_behave::blackscreenoff>("blackscreenoff"),
      op<&Water_behave::SweepEffects>("SweepEffects"),
  };
  return ops;
}

}  // namespace dravoline
