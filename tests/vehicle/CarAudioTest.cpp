/*
 * Checks car sounds mostly by what a real mixer produces. SoundScene ties a car scene to a mixer
 * backend, and its run() alternates one game frame with one frame's worth of mixing, so a level
 * read afterwards belongs to the frames just run. Several tests hold the car at a chosen velocity,
 * let the sound settle and then measure it. The last test feeds a bare mixer with no game around
 * it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "desktop/MixerBackend.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarAudio.h"
#include "support/CarScene.h"

namespace dravoline {
namespace {

// One sixtieth of a second of samples, so that mixed time and game time advance together.
constexpr std::size_t kFrameSamples = Mixer::kSampleRate / 60;

// A car with its sounds on the flat test ground, heard through the real mixer from a listener
// that stands still 8 m behind the start.
struct SoundScene {
  SoundScene() {
    s.engine.audio().set_backend(&backend);
    GameObject& ear = s.engine.create("ears");
    ear.set_tag("MainCamera");
    ear.set_position({0, 1.5f, -8});
    ear.add_component<AudioListener>();
  }
  // Members are destroyed in reverse order, so the backend goes before the scene and its engine.
  // Detaching it here keeps the engine from holding a pointer to a dead backend while it shuts
  // down.
  ~SoundScene() { s.engine.audio().set_backend(nullptr); }

  // The controllers are remembered in the order of creation, which is how the tests find the first
  // car as cars[0].
  CarAudio& car_at(const Vec3& pos) {
    CarController& c = s.car(pos);
    cars.push_back(&c);
    return CarAudio::add_to(c.object());
  }
  // Game frames, each followed by its share of the mix; the rolling car is held at `velocity`
  // (world m/s) when one is given, with the throttle given, and kept where it started (so it is
  // heard from the same place).
  std::vector<float> run(int frames, CarController* held = nullptr, Vec3 velocity = {},
                         float throttle = 0) {
    std::vector<float> mono;
    for (int i = 0; i < frames; ++i) {
      // The hold is renewed before every frame because a physics step changes the velocity and
      // moves the car. Only the height is left to the suspension; x and z go back to 0, so a held
      // car has to be one that started at the origin.
      if (held) {
        held->set_external_input({throttle, 0, 0, 0});
        held->body()->set_velocity(velocity);
        held->body()->set_angular_velocity({0, 0, 0});
        const Vec3 p = held->object().position();
        held->object().set_position({0, p.y, 0});
      }
      s.frames(1);
      std::vector<float> out(kFrameSamples);
      backend.mixer().mix(out.data(), out.size());
      mono.insert(mono.end(), out.begin(), out.end());
    }
    return mono;
  }

  test::CarScene s;
  MixerBackend backend;
  std::vector<CarController*> cars;
};

// Upward zero crossings a second: the engine clip keeps its shape, so this scales with its pitch.
float crossings_per_second(const std::vector<float>& x) {
  int n = 0;
  for (std::size_t i = 1; i < x.size(); ++i) n += x[i - 1] < 0 && x[i] >= 0;
  // The count is divided by the length in seconds. Twenty frames last a third of a second, so 50
  // crossings there give 150 a second.
  return static_cast<float>(n) * Mixer::kSampleRate / static_cast<float>(x.size());
}

TEST(CarAudio, EnginePitchRisesWithSpeedInAGearAndDropsAtAShift) {
  SoundScene sc;
  CarAudio& audio = sc.car_at({0, 0, 0});
  CarController& car = *sc.cars[0];
  sc.run(30);
  struct Row {
    float kmh;
    int gear;
  };
  // Gears count from 0, and the shift falls between the third and fourth rows: 34 km/h is still in
  // gear 0 and 48 km/h is in gear 1.
  const Row rows[] = {{8, 0}, {20, 0}, {34, 0}, {48, 1}, {62, 1}};
  std::vector<float> pitch;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.kmh);
    // These 40 frames let gear and pitch settle and their samples are dropped; only the next 20
    // frames are measured.
    sc.run(40, &car, car.object().forward() * (r.kmh / 3.6f), 0.6f);
    const std::vector<float> heard =
        sc.run(20, &car, car.object().forward() * (r.kmh / 3.6f), 0.6f);
    EXPECT_EQ(audio.gear(), r.gear);
    EXPECT_LT(sc.backend.mixer().level(audio.tyre_sound), 1e-3f) << "rolling straight: no squeal";
    pitch.push_back(crossings_per_second(heard));
  }
  EXPECT_LT(pitch[0], pitch[1]);
  EXPECT_LT(pitch[1], pitch[2]);
  EXPECT_GT(pitch[2], pitch[3] * 1.15f) << "the shift into second is heard as a drop";
  EXPECT_LT(pitch[3], pitch[4]);

  // The pedal makes it louder at the same revs.
  const Vec3 v = car.object().forward() * (60 / 3.6f);
  // Both runs hold the same 60 km/h, so the throttle is the only thing that differs between the
  // two levels.
  sc.run(30, &car, v, 0);
  const float coasting = sc.backend.mixer().level(audio.engine_sound);
  sc.run(30, &car, v, 1);
  EXPECT_GT(sc.backend.mixer().level(audio.engine_sound), coasting * 1.3f);

  car.engine_stop();
  // The throttle stays fully down, so the silence can only come from the stopped engine.
  sc.run(30, &car, v, 1);
  EXPECT_LT(sc.backend.mixer().level(audio.engine_sound), 1e-3f) << "a stopped engine is silent";
}

TEST(CarAudio, APausedGameIsSilentAndTheEngineComesBackOnResume) {
  SoundScene sc;
  CarAudio& audio = sc.car_at({0, 0, 0});
  CarController& car = *sc.cars[0];
  const Vec3 v = car.object().forward() * (40 / 3.6f);
  sc.run(40, &car, v, 1);
  ASSERT_GT(sc.backend.mixer().level(audio.engine_sound), 1e-3f);
  sc.s.engine.time().set_time_scale(0);
  // With the time scale at 0 the frames and the mixing still go on, so this measures what is heard
  // during the pause.
  sc.run(10);
  EXPECT_LT(sc.backend.mixer().level(audio.engine_sound), 1e-3f);
  EXPECT_LT(sc.backend.mixer().level(audio.tyre_sound), 1e-3f);
  sc.s.engine.time().set_time_scale(1);
  sc.run(10, &car, v, 1);
  EXPECT_GT(sc.backend.mixer().level(audio.engine_sound), 1e-3f);
}

TEST(CarAudio, SquealIsAsLoudAsTheRearWheelsSlip) {
  SoundScene sc;
  CarAudio& audio = sc.car_at({0, 0, 0});
  CarController& car = *sc.cars[0];
  sc.run(30);
  float previous = -1;
  for (float slip_deg : {0.0f, 12.0f, 25.0f, 40.0f}) {
    SCOPED_TRACE(slip_deg);
    // 50 km/h at slip_deg to the nose: the tyres slide sideways by that much.
    const float a = slip_deg * kDeg2Rad;
    // The velocity is turned away from the nose at constant length, so only the slip changes. At
    // 40 degrees the sideways part is sin 40 times 50, about 32 km/h.
    const Vec3 v =
        (car.object().forward() * std::cos(a) + car.object().right() * std::sin(a)) * (50 / 3.6f);
    sc.run(20, &car, v, 0.3f);
    float level = 0;  // the squeal wavers, so it is heard over a third of a second
    for (int i = 0; i < 20; ++i) {
      sc.run(1, &car, v, 0.3f);
      level += sc.backend.mixer().level(audio.tyre_sound) / 20;
    }
    // Each slipping row must beat the row before it by a fifth. The added 1e-3 keeps that demand
    // real when the previous level was 0, as it may be after the first row.
    if (slip_deg == 0)
      EXPECT_LT(level, 1e-3f);
    else
      EXPECT_GT(level, previous * 1.2f + 1e-3f) << "louder with more slip";
    previous = level;
  }
}

TEST(CarAudio, AThudAsLoudAsTheKnockOncePerCrash) {
  std::vector<float> volumes;
  for (float kmh : {20.0f, 50.0f}) {
    SCOPED_TRACE(kmh);
    // A new scene for each speed starts the impact count and the sound history from nothing.
    SoundScene sc;
    sc.s.box("wall", {0, 1.5f, 60}, {20, 3, 1});
    CarAudio& audio = sc.car_at({0, 0, 0});
    CarController& car = *sc.cars[0];
    sc.run(30);
    // Up to speed on the throttle, then held there into the wall.
    bool checked = false;
    for (int i = 0; i < 60 * 14; ++i) {
      // Full throttle from 4 km/h below the target, half at 2 km/h below, none at or above it. The
      // clamp at 0 means this never brakes.
      car.set_external_input({std::clamp((kmh - car.speed_kmh()) / 4, 0.0f, 1.0f), 0, 0, 0});
      sc.run(1);
      // At z = 54 the car is close to the wall but has not touched it, so any impact counted here
      // would come from plain driving.
      if (!checked && car.object().position().z > 54) {
        checked = true;
        EXPECT_EQ(audio.impacts(), 0) << "driving is no knock";
        EXPECT_NEAR(car.speed_kmh(), kmh, 6);
      }
    }
    ASSERT_TRUE(checked);
    EXPECT_EQ(audio.impacts(), 1) << "one knock, one thud";
    float v = 0;
    // With one impact asserted above, the loop finds its volume. If no record matched, v would
    // stay 0 and the check on volumes[0] would fail.
    for (const PlayRecord& r : sc.s.engine.audio().history())
      if (r.clip == "impact") v = r.volume;
    volumes.push_back(v);
  }
  EXPECT_GT(volumes[0], 0.0f);
  EXPECT_GT(volumes[1], volumes[0] * 1.5f);
}

TEST(CarAudio, PositionedEnginesArePannedAndQuieterWithDistance) {
  SoundScene sc;
  CarAudio& right = sc.car_at({12, 0, 0});
  CarAudio& far_left = sc.car_at({-60, 0, 40});
  sc.run(60);
  EXPECT_GT(right.engine_sound->pan(), 0.3f);
  EXPECT_LT(far_left.engine_sound->pan(), -0.3f);
  // The near car is about 14 m from the listener and the far one about 77 m.
  EXPECT_GT(sc.backend.mixer().level(right.engine_sound),
            3 * sc.backend.mixer().level(far_left.engine_sound));

  std::vector<float> stereo(2 * kFrameSamples);
  sc.backend.mixer().mix_stereo(stereo.data(), kFrameSamples);
  double l = 0, r = 0;
  // The samples are interleaved, left then right, so the buffer holds two floats per mixed sample.
  // Summing squares compares the energy of the two sides.
  for (std::size_t i = 0; i < kFrameSamples; ++i) {
    l += stereo[2 * i] * stereo[2 * i];
    r += stereo[2 * i + 1] * stereo[2 * i + 1];
  }
  EXPECT_GT(r, 1.5 * l) << "the near car on the right is heard on the right";
}

TEST(CarAudio, TheStereoMixStaysBelowClipping) {
  Mixer m;
  // Each element lends its address as a separate source, so six looping sounds play together. Six
  // steady signals of 0.7 would add up to 4.2 without limiting.
  static char sources[6];
  for (char& s : sources)
    m.play(&s, std::make_shared<const std::vector<float>>(4000, 0.7f), 1, true, false);
  std::vector<float> out(2 * 1000);
  float peak = 0;
  for (int block = 0; block < 20; ++block) {
    m.mix_stereo(out.data(), 1000);
    for (float x : out) peak = std::max(peak, std::abs(x));
  }
  // The peak includes the very first block, so the limit has to hold from the start and not only
  // after settling.
  EXPECT_LE(peak, Mixer::kCeiling);
  EXPECT_GT(peak, Mixer::kCeiling * 0.9f) << "limited, not muted";
}

}  // namespace
}  // namespace dravoline
