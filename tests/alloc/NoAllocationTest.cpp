// The drift feed runs in every physics step of every car and the siren step in every frame;
// neither may allocate, and nor may a whole steady frame of the city with the race cars. This
// program counts every allocation of the game thread with its own operator new (worker threads,
// such as the fetcher's, allocate on their own time).

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"
#include "support/PlayFixture.h"
#include "world/VehicleAdditions.h"
#include "world/policeSirens.h"

namespace {
std::atomic<long> allocations{0};
const std::thread::id game_thread = std::this_thread::get_id();
}  // namespace

void* operator new(std::size_t n) {
  if (std::this_thread::get_id() == game_thread) ++allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// The standard library's temporary buffers (std::stable_sort's) come from the nothrow form.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (std::this_thread::get_id() == game_thread) ++allocations;
  return std::malloc(n ? n : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace dravoline {
namespace {

TEST(NoAllocation, TheDriftFeedAndTheSirenStepAllocateNothing) {
  test::PlayFixture fx;
  fx.seconds(1);
  CarController& car = *fx.play().player_controller();
  auto& feed = *car.object().get_component<VehicleAdditions>();
  policeSirens& sirens = *car.object().get_component<policeSirens>();
  WheelContact sliding;
  sliding.grounded = true;
  sliding.slip = 0.6f;
  car.body()->set_velocity(car.object().forward() * 15.0f);

  const long before = allocations.load();
  for (int i = 0; i < 1000; ++i) {
    feed.on_drift_step(car, sliding);
    feed.on_drift_step(car, WheelContact{});
    sirens.update();
  }
  EXPECT_EQ(allocations.load() - before, 0);
  // And the counter works: a new object allocates.
  fx.engine().create("probe");
  EXPECT_GT(allocations.load(), before);
}

TEST(NoAllocation, ASteadyCityFrameWithTheRaceCarsAllocatesNothing) {
  test::PlayFixture fx;
  fx.seconds(2);
  for (GameObject* car : fx.play().RaceCar) car->set_active(true);
  // Round and round at a crossing south-west of the start zones, clear of missions and fires.
  fx.play().Player->get_component<Rigidbody>()->teleport({-92, 0.5f, -184}, identity_quat());
  fx.play().player_controller()->set_external_input({0.8f, 0.3f, 0, 0});
  fx.seconds(60);  // a lap: every list and cache has grown to its size

  const long before = allocations.load();
  fx.seconds(20);
  EXPECT_EQ(allocations.load() - before, 0);
}

}  // namespace
}  // namespace dravoline
