#pragma once
// A scripted driver at the wheel of the player's car in the play scene for a stretch of game
// time, with the drift points the game credits along the way (the "DriftCount" total).

#include <functional>
#include <vector>

#include "app/autodrive/CarView.h"
#include "gameplay/canvas_handler.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/PrefsStore.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/FollowCamera.h"
#include "progress/PrefKeys.h"
#include "support/GameFixture.h"

namespace dravoline::test {

using autodrive::CarView;

// The player's car put down at rest, as the scenario runner's teleport does.
inline CarController& put_car(GameFixture& fx, const Vec3& at, float yaw_deg) {
  CarController& car = *canvas_handler::instance->player_controller();
  car.body()->teleport(at, quat_from_euler({0, yaw_deg, 0}));
  if (auto* cam = fx.engine().find_object_of_type<FollowCamera>()) cam->snap();
  return car;
}

struct DriftRun {
  struct Credit {
    double at;  // game seconds since the driver took the wheel
    int total;  // points credited by then
  };
  std::vector<Credit> credits;
  double seconds = 0;
  float min_kmh = 1e9f;  // after the first ten seconds

  int points() const { return credits.empty() ? 0 : credits.back().total; }
  double rate() const { return seconds > 0 ? points() / seconds : 0; }
  // Points credited in the first `at` game seconds.
  int points_by(double at) const {
    int n = 0;
    for (const Credit& c : credits)
      if (c.at <= at) n = c.total;
    return n;
  }
  // Game seconds until `points` had been credited; negative if they never were.
  double time_to(int points) const {
    for (const Credit& c : credits)
      if (c.total >= points) return c.at;
    return -1;
  }
};

// Drives frame by frame for `seconds` of game time. `watch` sees the car after every frame.
template <class Driver>
DriftRun drive(GameFixture& fx, CarController& car, Driver& driver, double seconds,
               const std::function<void(const CarView&)>& watch = {}) {
  auto& prefs = fx.engine().prefs();
  const auto total = [&] {
    return prefs.get_int(progress::kDriftCount, progress::kDriftCountDefault);
  };
  const int first = total();
  const double t0 = fx.engine().time().time();
  DriftRun run;
  while (run.seconds < seconds) {
    car.set_external_input(driver.next(CarView::of(car, fx.engine().time().time())));
    fx.frames(1);
    run.seconds = fx.engine().time().time() - t0;
    const CarView now = CarView::of(car, fx.engine().time().time());
    if (run.seconds > 10) run.min_kmh = std::min(run.min_kmh, now.speed_kmh);
    if (total() - first != run.points()) run.credits.push_back({run.seconds, total() - first});
    if (watch) watch(now);
  }
  return run;
}

}  // namespace dravoline::test
