/*
 * Connects a built car's lamps and siren to the components that drive them, finding the parts by
 * name. The model must therefore be built first, since parts that are not found are skipped
 * without an error.
 */
#include "scenes/CarLights.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/LensFlare.h"
#include "platform/core/MeshRenderer.h"
#include "scenes/CarFactory.h"
#include "world/CarLamps.h"
#include "world/policeSirens.h"

namespace dravoline {

namespace {

// A lamp of the car's body with a glow of its colour that the lamps switch on.
CarLamps::Lamp lamp(GameObject& car, const char* path, Vec4 glow_color) {
  GameObject* o = car.find_child(path);
  // A missing part gives an empty Lamp and no flare is created.
  if (!o) return {};
  auto& glow = o->add_component<LensFlare>();
  glow.color = glow_color;
  glow.radius = 0.5f;
  glow.brightness = 0;
  return {o->get_component<MeshRenderer>(), &glow};
}

}  // namespace

void add_car_lights(GameObject& car, int index) {
  // The index wraps round the roster, so 12 picks look 2; a negative one can leave a negative
  // remainder, which the cast turns into a huge subscript.
  const CarLook& look = car_looks()[static_cast<std::size_t>(index % kCarCount)];
  GameObject* bar = car.find_child(kLightBarName);
  GameObject& siren_obj = car.engine().create("siren", &car);
  auto& audio = siren_obj.add_component<AudioSource>();
  audio.clip = make_clip("siren", 2.4);
  audio.loop = true;
  audio.volume = 0.55f;
  audio.category = AudioCategory::siren;
  auto& sirens = car.add_component<policeSirens>();
  sirens.vehicleID = look.vehicleID;
  sirens.sirenAudio = &audio;
  // Stops at the first missing number, so names must run without gaps: given Sirens0, Sirens1 and
  // Sirens3, only two are taken.
  for (int i = 0; bar; ++i) {
    GameObject* light = bar->find_child("Sirens" + std::to_string(i));
    if (!light) break;
    sirens.Sirens.push_back(light->get_component<LensFlare>());
  }
  auto& lamps = car.add_component<CarLamps>();
  lamps.tail = {lamp(car, "body/taillight_l", {1, 0.1f, 0.05f, 1}),
                lamp(car, "body/taillight_r", {1, 0.1f, 0.05f, 1})};
  lamps.reverse = {lamp(car, "body/reverselight_l", {1, 1, 0.9f, 1}),
                   lamp(car, "body/reverselight_r", {1, 1, 0.9f, 1})};
}

}  // namespace dravoline
