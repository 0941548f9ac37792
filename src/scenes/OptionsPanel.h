#pragma once
// The options panel, opened from the garage's main panel and the play scene's pause panel: the
// volumes and mute, fullscreen, vsync, quality, render scale and the banner feed on one page, the
// key bindings on another. Each change is stored under its own key and acts at once.

#include <array>
#include <span>
#include <string>

#include "platform/core/Component.h"
#include "progress/PlayerOptions.h"

namespace dravoline {

class Engine;
class GameObject;
class KeyBindings;
class Text;

class OptionsPanel : public Component {
 public:
  static constexpr std::size_t kActions = 13;

  GameObject* panel = nullptr;
  GameObject* settings_page = nullptr;
  GameObject* keys_page = nullptr;
  Text *music_value = nullptr, *effects_value = nullptr, *siren_value = nullptr;
  Text *mute_value = nullptr, *fullscreen_value = nullptr, *vsync_value = nullptr;
  Text *quality_value = nullptr, *render_scale_value = nullptr, *banner_value = nullptr;
  std::array<Text*, kActions> key_values{};
  Text* key_message = nullptr;
  Text* title = nullptr;

  const PlayerOptions& options() const { return options_; }

  void start() override;
  void update() override;

  void open();
  void close();
  void show_keys();
  void show_settings();
  void music_down() { step_volume(options_.music, -10); }
  void music_up() { step_volume(options_.music, 10); }
  void effects_down() { step_volume(options_.effects, -10); }
  void effects_up() { step_volume(options_.effects, 10); }
  void siren_down() { step_volume(options_.siren, -10); }
  void siren_up() { step_volume(options_.siren, 10); }
  void toggle_mute();
  void toggle_fullscreen();
  void toggle_vsync();
  void toggle_quality();
  void next_render_scale();
  void toggle_banner_feed();
  void keys_default();
  template <std::size_t I>
  void bind_key() {
    begin_bind(I);
  }

  std::span<const Operation> operations() const override;

 private:
  void step_volume(int& volume, int step);
  void begin_bind(std::size_t action);
  void store_and_apply();
  void refresh();
  KeyBindings* bindings() const;

  PlayerOptions options_;
};

// The panel (hidden) on `canvas`, its controller on `controller`: an object made before the
// scene's own controller, so the panel takes Esc and P before that controller sees them.
OptionsPanel& build_options_panel(GameObject& canvas, GameObject& controller);

}  // namespace dravoline
