#pragma once
// The garage scene's controller: the start panel, the main menu with the car stand and its orbit,
// the quit panel, the switch to the play scene (after an ad break when one is ready), and the
// garage's browsing, buying, unlocking and selection of cars.

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace dravoline {

class AudioSource;
class GameObject;
class Image;
class SceneLoad;
class Text;

class MainMenu_handler : public Component {
 public:
  static MainMenu_handler* instance;

  std::shared_ptr<SceneLoad> async;
  GameObject* Laoding_panel = nullptr;
  GameObject* MainMenu_Panel = nullptr;
  GameObject* Quit_panel = nullptr;
  GameObject* startpanel = nullptr;
  GameObject* buy_button = nullptr;
  GameObject* not_enough_cash = nullptr;
  GameObject* Selected_text = nullptr;
  GameObject* car_select_button = nullptr;
  GameObject* loading_advert_panel = nullptr;
  // Shown while the car on screen is the one the play scene will drive (our addition).
  GameObject* selected_badge = nullptr;
  Text* Cash_text = nullptr;
  Text* Price_text = nullptr;
  Text* VideosWatched = nullptr;
  Text* VideosToWatch = nullptr;
  Image* VideosFillimg = nullptr;
  AudioSource* source = nullptr;
  ClipRef button_sound;
  float cameraRotateSpeed = 5;
  float x = 0;
  GameObject* vehicleRoot = nullptr;
  std::vector<GameObject*> cars;
  int Player_no = 0;
  AudioSource* Music = nullptr;

  void Load_next_Scene();
  void Start_panel_off();
  void OnClick_Play();
  void show_admob();
  void Quit();
  void Quit_Yes();
  void Rate_us();
  void Vehical_lock();
  void Next();
  void Previous();
  void Purchase_vehical();
  void warning_off();
  void Select_vehicle();
  void Selected_off();
  void WatchVideoAd();
  void Reward();

  Routine wait_advert();

  // The store page that Rate_us opens.
  std::string rate_address() const;

  void on_create() override;
  void start() override;
  void update() override;
  void on_destroy() override;
  std::span<const Operation> operations() const override;

 private:
  void play_button_sound();
  void show_cash();
  void allow_play_scene();
  bool owned(int car) const;
  // The car the play scene will drive: the stored choice, or car 0 for one outside the roster.
  int chosen_car() const;
};

}  // namespace dravoline
