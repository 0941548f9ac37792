#pragma once
// The water hazard on the city's water volumes: the car driving in splashes, stops, fails a
// running mission, and behind the black cover is put back on land at the nearest respawn point,
// turned to face it. Its respawn points ("MStartPoint1" … "MStartPoint10", one beside each
// mission start zone) also serve the pause menu's respawn.

#include <array>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace dravoline {

class FollowCamera;
class GameObject;
class MissionHost;
struct Template;

class Water_behave : public Component {
 public:
  const Template* splash = nullptr;
  const Template* split = nullptr;
  GameObject* blackScreen = nullptr;
  GameObject* splash_obj = nullptr;
  GameObject* slpit_obj = nullptr;
  GameObject* camera = nullptr;  // the camera rig: its source plays the splash, it follows the car
  GameObject* Player = nullptr;
  ClipRef water_sound;
  std::vector<GameObject*> Respawn_Objects;
  std::array<float, 10> Dist{};
  MissionHost* host = nullptr;  // the play controller, handed over by the play scene's builder
  Vec3 adPos{0, 0, 0};

  void Off_splash();
  void Off_split();
  void ReSpawn();
  void blackscreenoff();
  // Removes every effect tagged "SplitSplash" (for the scene to call).
  void SweepEffects();
  // Calls off a respawn under way (the player left the result panel first) and clears its effects.
  void cancel_respawn();

  void start() override;
  void on_trigger_enter(Collider& other) override;
  std::span<const Operation> operations() const override;

 private:
  // The camera rig and the car, from the host (the rig is known once the controller has started).
  void look_up();
  FollowCamera* follow() const;
  void set_follow(bool on);
  void destroy_effects();
};

}  // namespace dravoline
