#pragma once
// The play scene's three race cars let loose together on real physics for a stretch of game
// time, in one handling mode, with what each of them did: when it had driven its first full lap
// (every waypoint of its route, and back to the first), how far it went, the longest time it
// stood still, how near it came to the others and how often it had to back out of somewhere.
// The player's car is parked in the open square (2, 0), off the race route.

#include <algorithm>
#include <array>
#include <cmath>

#include "gameplay/canvas_handler.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/AiDriver.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleSettings.h"
#include "support/GameFixture.h"

namespace dravoline::test {

struct RaceCarRun {
  double lap_s = -1;  // game seconds from the start to the end of the first lap; -1: none
  int reached = 0;    // waypoints reached
  double metres = 0;  // driven in the ground plane
  double seconds = 0;
  double longest_still_s = 0;  // the longest stretch below kStillKmh
  float closest_m = 1e9f;      // to another race car, centre to centre
  int recoveries = 0;          // times it got stuck and backed off

  static constexpr float kStillKmh = 3;
  double metres_per_minute() const { return seconds > 0 ? metres / seconds * 60 : 0; }
};

// Runs until every car has lapped (when `until_lapped`) or `seconds` have passed. The handling
// mode is left as it was found.
inline std::array<RaceCarRun, 3> race(GameFixture& fx, int mode, double seconds,
                                      bool until_lapped = true) {
  canvas_handler& play = *canvas_handler::instance;
  fx.frames(2);  // the scene's start sets the drift mode
  const int before = VehicleSettings::of(fx.engine()).handling_mode();
  VehicleSettings::of(fx.engine()).set_handling_mode(mode);
  if (Rigidbody* body = play.Player->get_component<Rigidbody>())
    body->teleport({0, 0.5f, -184}, identity_quat());
  for (GameObject* car : play.RaceCar) car->set_active(true);

  std::array<RaceCarRun, 3> runs{};
  std::array<double, 3> still{};
  std::array<Vec3, 3> last{};
  for (std::size_t i = 0; i < 3; ++i) last[i] = play.RaceCar[i]->position();
  const double dt = ScenarioRunner::kFrameTime;
  const int frames = static_cast<int>(seconds / dt + 0.5);
  for (int f = 1; f <= frames; ++f) {
    fx.frames(1);
    bool all_lapped = true;
    for (std::size_t i = 0; i < 3; ++i) {
      GameObject& car = *play.RaceCar[i];
      const AiDriver& ai = *car.get_component<AiDriver>();
      RaceCarRun& r = runs[i];
      const Vec3 p = car.position();
      r.metres += std::hypot(p.x - last[i].x, p.z - last[i].z);
      last[i] = p;
      r.seconds = f * dt;
      r.reached = ai.waypoints_reached();
      r.recoveries = ai.recoveries();
      for (std::size_t j = 0; j < 3; ++j)
        if (j != i)
          r.closest_m = std::min(r.closest_m, glm::length(p - play.RaceCar[j]->position()));
      if (r.lap_s < 0 && r.reached > static_cast<int>(ai.waypoints.size())) r.lap_s = r.seconds;
      still[i] = car.get_component<CarController>()->speed_kmh() < RaceCarRun::kStillKmh
                     ? still[i] + dt
                     : 0;
      r.longest_still_s = std::max(r.longest_still_s, still[i]);
      all_lapped = all_lapped && r.lap_s >= 0;
    }
    if (until_lapped && all_lapped) break;
  }
  VehicleSettings::of(fx.engine()).set_handling_mode(before);
  return runs;
}

}  // namespace dravoline::test
