#pragma once
// The play scene on its own, started directly (no garage, so no ad service): the city, the
// player's car and the heads-up display, stepped 1/60 s a frame.

#include <string>
#include <utility>
#include <vector>

#include "gameplay/canvas_handler.h"
#include "platform/store/PrefsStore.h"
#include "support/GameFixture.h"

namespace dravoline::test {

class PlayFixture : public GameFixture {
 public:
  // Preferences to store before the scene is created.
  explicit PlayFixture(std::vector<std::pair<std::string, int>> prefs = {})
      : GameFixture({}, "GamePlay") {
    for (auto& [k, v] : prefs) engine().prefs().set_int(k, v);
    start();
  }
  canvas_handler& play() { return *canvas_handler::instance; }
  // Mission n begins as the panel's buttons begin it, without the drive into its zone.
  void begin_mission(int n) {
    play().Mission_Assign_panel(n);
    play().Go_btn_on();
    play().Go();
    seconds(2.05);
  }
  int pref(const std::string& key, int def) { return engine().prefs().get_int(key, def); }
  GameObject& find(const std::string& path) {
    GameObject* o = nullptr;
    for (GameObject* c : engine().all_objects())
      if (c->path_ends_with(path)) o = c;
    return *o;
  }
};

}  // namespace dravoline::test
