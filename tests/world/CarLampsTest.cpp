/*
 * Checks that a lamp component's braking and reversing flags, mesh emission and flare brightness
 * agree for a given speed and pedal input. One car runs through the whole table in order, so each
 * row must also undo what the row before it lit.
 */
#include <gtest/gtest.h>

#include "platform/core/LensFlare.h"
#include "platform/core/MeshRenderer.h"
#include "platform/physics/Rigidbody.h"
#include "support/CarScene.h"
#include "world/CarLamps.h"

namespace dravoline {
namespace {

struct LampCar {
  LampCar() {
    car = &s.car();
    lamps = &car->object().add_component<CarLamps>();
    for (std::size_t i = 0; i < 2; ++i) {
      for (auto* set : {&lamps->tail, &lamps->reverse}) {
        GameObject& o = s.engine.create("lamp", &car->object());
        (*set)[i] = {&o.add_component<MeshRenderer>(), &o.add_component<LensFlare>()};
      }
    }
    s.frames(30);
  }
  // Speed is signed along the nose: -10 gives about 2.8 m/s backwards. It is set anew for each
  // case so that the previous one's motion does not decide how the throttle is read.
  void roll(float kmh, CarInput in) {
    car->body()->set_velocity(car->object().forward() * (kmh / 3.6f));
    car->set_external_input(in);
    s.frames(2);
  }
  test::CarScene s;
  CarController* car = nullptr;
  CarLamps* lamps = nullptr;
};

TEST(CarLamps, TailLampsBrightenWhileBrakingAndReverseLampsLightBackingUp) {
  struct Case {
    const char* what;
    float kmh;
    CarInput in;
    bool braking, reversing;
  };
  // The same -1 throttle brakes at 40 but reverses at 0 and -10, so the input alone cannot tell
  // the two apart.
  const Case cases[] = {
      {"driving on", 40, {1, 0, 0, 0}, false, false},
      {"the brake pedal", 40, {0, 0, 1, 0}, true, false},
      {"the down key while rolling forwards", 40, {-1, 0, 0, 0}, true, false},
      {"the down key at a standstill backs up", 0, {-1, 0, 0, 0}, false, true},
      {"backing up", -10, {-1, 0, 0, 0}, false, true},
      {"the up key while rolling backwards", -10, {1, 0, 0, 0}, true, false},
  };
  LampCar c;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    c.roll(k.kmh, k.in);
    EXPECT_EQ(c.lamps->braking(), k.braking);
    EXPECT_EQ(c.lamps->reversing(), k.reversing);
    for (const CarLamps::Lamp& l : c.lamps->tail) {
      // Tail meshes fall back to their running level when not braking, while their flares go fully
      // dark.
      EXPECT_FLOAT_EQ(l.mesh->emission, k.braking ? c.lamps->tail_braking : c.lamps->tail_running);
      EXPECT_EQ(l.glow->brightness > 0, k.braking);
    }
    for (const CarLamps::Lamp& l : c.lamps->reverse) {
      EXPECT_EQ(l.mesh->emission > 0, k.reversing);
      EXPECT_EQ(l.glow->brightness > 0, k.reversing);
    }
  }
}

}  // namespace
}  // namespace dravoline
