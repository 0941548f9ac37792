#include "scenes/CarLights.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/LensFlare.h"
#include "scenes/CarFactory.h"
#include "world/policeSirens.h"

namespace dravoline {

void add_car_lights(GameObject& car, int index) {
  const CarLook& look = car_looks()[static_cast<std::size_t>(index % kCarCount)];
  GameObject* bar = car.find_child(kLightBarName);
  GameObject& siren_obj = car.engine().create("siren", &car);
  auto& audio = siren_obj.add_component<AudioSource>();
  audio.clip = make_clip("siren", 2.4);
  audio.loop = true;
  audio.volume = 0.55f;
  auto& sirens = car.add_component<policeSirens>();
  sirens.vehicleID = look.vehicleID;
  sirens.sirenAudio = &audio;
  for (int i = 0; bar; ++i) {
    GameObject* light = bar->find_child("Sirens" + std::to_string(i));
    if (!light) break;
    sirens.Sirens.push_back(light->get_component<LensFlare>());
  }
}

}  // namespace dravoline
