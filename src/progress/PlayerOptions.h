#pragma once
// The player's options as they act: read from the preferences store, where a setting given by
// assets/settings.json or --set wins over the stored value (for scenarios and tests), and applied
// to the audio's category volumes, the screen and the key bindings. A stored value out of its
// range falls back to its default and is left in the store as it is.

#include <string>

namespace dravoline {

class Engine;
class KeyBindings;
class PrefsStore;
class Settings;

struct PlayerOptions {
  int music = 100, effects = 100, siren = 100;  // 0-100 in steps of 10
  bool muted = false;
  bool fullscreen = false;
  bool vsync = true;
  float render_scale = 0;  // 0 automatic, else the 3D view's share (0.25-1)
  bool low_quality = false;
  bool banner_feed = true;

  static bool valid_volume(int v) { return v >= 0 && v <= 100 && v % 10 == 0; }
  // The store's percent: 0 (automatic), 100, 75 or 50.
  static bool valid_render_percent(int v) { return v == 0 || v == 100 || v == 75 || v == 50; }

  // Throws SettingsError for a given render.scale out of its range.
  static PlayerOptions load(const PrefsStore& prefs, const Settings& settings);
  // Every option that acts outside the scenes: the category volumes (0 while muted), the
  // screen's fullscreen, vsync and render scale.
  void apply(Engine& engine) const;
};

// The bindings from "Key.<action>"; a stored key that is empty, or taken by an action read
// earlier, leaves that action on its default.
void load_key_bindings(const PrefsStore& prefs, KeyBindings& bindings);
void store_key_bindings(PrefsStore& prefs, const KeyBindings& bindings);

}  // namespace dravoline
