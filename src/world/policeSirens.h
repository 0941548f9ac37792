#pragma once
// Flashes a police car's roof lights in its pattern and plays the siren. In the play scene the
// siren starts a second after the car appears; elsewhere (the garage) the lights flash silently.

#include <vector>

#include "platform/core/Component.h"
#include "world/SirenTiming.h"

namespace dravoline {

class AudioSource;
class GameObject;
class LensFlare;

class policeSirens : public Component {
 public:
  bool moop_enabled = true;
  int vehicleID = 0;
  float brightness = 0.5f;
  std::vector<LensFlare*> Sirens;
  std::vector<SirenTiming> SirenTimer;
  AudioSource* sirenAudio = nullptr;
  // The play controller's siren-off icon, shown and hidden by AlarmSet; null outside play.
  GameObject* SirenOffPng = nullptr;

  void AlarmSet();
  void AlarmOn();
  void AlarmOff();
  void ToggleSirens();
  void setLightState(bool state);
  void SirenCounterReset(bool init);

  void on_create() override;
  void update() override;
  std::span<const Operation> operations() const override;

  // Period loaded into light i's timer at the start of a cycle; negative when the pattern has
  // none (the timer keeps its value).
  static float period(int vehicleID, int light);
};

}  // namespace dravoline
