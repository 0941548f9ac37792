#pragma once
// The play scene with helpers to drive a mission along its road: the car put into a start zone or
// onto a destination on real physics, the panel's buttons, and the environment's components.

#include <string>
#include <utility>
#include <vector>

#include "missions/Mission_handler.h"
#include "missions/Timer.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarController.h"
#include "support/PlayFixture.h"

namespace dravoline::test {

// The text of a mission display's child line.
inline std::string text_of(GameObject* display, std::size_t child) {
  return display->child(child)->get_component<Text>()->text;
}

class MissionFixture : public PlayFixture {
 public:
  explicit MissionFixture(std::vector<std::pair<std::string, int>> prefs = {})
      : PlayFixture(std::move(prefs)) {
    seconds(2.2);  // the loading cover
  }

  CarController& car() { return *play().player_controller(); }
  void put_car(const Vec3& at, float yaw = 0) {
    car().body()->teleport(at + Vec3{0, 0.6f, 0}, quat_from_euler({0, yaw, 0}));
    frames(2);
  }
  GameObject& zone(int n) { return *play().M_Assign_obj[static_cast<std::size_t>(n)]; }
  GameObject& environment(int n) {
    return *play().mission_environment[static_cast<std::size_t>(n)];
  }
  Timer& timer(int n) { return *environment(n).find_child("Timer")->get_component<Timer>(); }
  GameObject& destination(int n) { return *environment(n).find_child("Mission_handler"); }

  // Into the zone, then through the panel's wait and the start: the mission runs.
  void start_mission(int n) {
    put_car(zone(n).position());
    seconds(2.05);
    seconds(6);
    play().Go();
    seconds(2.05);
    seconds(1.0);  // the engine's start
  }
  // The car onto the destination; the result comes a second later.
  void reach_destination(int n) {
    put_car(destination(n).position());
    seconds(1.1);
  }
};

}  // namespace dravoline::test
