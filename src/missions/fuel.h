#pragma once
// The car's fuel: a gauge that empties over two minutes while its object is active. An empty tank
// stops the engine and puts up the fuel-end panel, whose gauge refills in 5 s; its button starts
// the engine again with a full tank, with an ad break when an interstitial is ready.

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace dravoline {

class GameObject;
class Image;
class MissionHost;

class fuel : public Component {
 public:
  static constexpr int kFullTank = 120;  // ticks of 1 s
  static constexpr float kPerTick = 0.0084f;

  GameObject* fuel_bar = nullptr;
  GameObject* Fuel_end_panel = nullptr;
  GameObject* game_play = nullptr;
  GameObject* loading_advert_panel = nullptr;
  Image* fill_Image = nullptr;
  Image* fill_img_on_panel = nullptr;
  int count = kFullTank;
  GameObject* player = nullptr;
  GameObject* main_cam = nullptr;
  ClipRef click;
  MissionHost* host = nullptr;  // the play controller, handed over by the play scene's builder
  bool Fill_fuel_start = false;

  void Timer_Start();
  void OnClickFuelFill();
  void Load_admob();
  void show_admob();
  void fillfuel();
  void look_up();
  Routine wait_advert();

  void on_create() override;
  void on_enable() override;
  void on_disable() override;
  void start() override;
  void update() override;
  std::span<const Operation> operations() const override;

 private:
  void set_panel_buttons(bool on);
  void set_ad_cover(bool on);
};

}  // namespace dravoline
