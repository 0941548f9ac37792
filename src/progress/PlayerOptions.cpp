/*
 * Turns stored preferences into the options the game runs with, in two layers: the store is read
 * first, with unusable values replaced by defaults, then settings that were given overwrite the
 * result. Loading changes neither the store nor the engine; a separate apply step pushes the
 * values out to audio and screen. Key bindings travel directly between the store and KeyBindings,
 * outside PlayerOptions.
 */
#include "progress/PlayerOptions.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/KeyBindings.h"
#include "platform/core/Settings.h"
#include "platform/store/PrefsStore.h"
#include "progress/PrefKeys.h"

namespace dravoline {

namespace keys = progress;

namespace {

// A bad number is replaced, not rounded: 70 stays 70, but 75 or 110 becomes the default 100.
int stored_volume(const PrefsStore& prefs, std::string_view key) {
  const int v = prefs.get_int(key, keys::kVolumeDefault);
  return PlayerOptions::valid_volume(v) ? v : keys::kVolumeDefault;
}

bool stored_switch(const PrefsStore& prefs, std::string_view key, int def) {
  const int v = prefs.get_int(key, def);
  return (v == 0 || v == 1) ? v == 1 : def == 1;
}

}  // namespace

PlayerOptions PlayerOptions::load(const PrefsStore& prefs, const Settings& settings) {
  PlayerOptions o;
  o.music = stored_volume(prefs, keys::kMusicVolume);
  o.effects = stored_volume(prefs, keys::kEffectsVolume);
  o.siren = stored_volume(prefs, keys::kSirenVolume);
  // The sound switch only supplies the default for the mute: AudioVolume 0 without a Muted entry
  // loads muted, but with Muted 0 it loads unmuted.
  const bool was_off = prefs.get_int(keys::kAudioVolume, keys::kAudioVolumeDefault) == 0;
  o.muted = stored_switch(prefs, keys::kMuted, was_off ? 1 : 0);
  o.fullscreen = stored_switch(prefs, keys::kFullscreen, keys::kFullscreenDefault);
  o.vsync = stored_switch(prefs, keys::kVSync, keys::kVSyncDefault);
  const int percent = prefs.get_int(keys::kRenderScale, keys::kRenderScaleDefault);
  // 75 becomes 0.75; a percent that isn't offered, such as 60, becomes 0 (automatic).
  o.render_scale = valid_render_percent(percent) ? static_cast<float>(percent) / 100.0f : 0.0f;
  o.low_quality = prefs.get_string(keys::kQuality, keys::kQualityDefault) == keys::kQualityLow;
  o.banner_feed = stored_switch(prefs, keys::kBannerFeed, keys::kBannerFeedDefault);

  // Must run after the store reads above, so that a given setting wins and the others keep their
  // stored value.
  auto volume = [&](const char* key, int& out) {
    if (settings.given(key)) out = static_cast<int>(settings.get_double(key));
  };
  volume("audio.music_volume", o.music);
  volume("audio.effects_volume", o.effects);
  volume("audio.siren_volume", o.siren);
  if (settings.given("audio.muted")) o.muted = settings.get_bool("audio.muted");
  if (settings.given("render.vsync")) o.vsync = settings.get_bool("render.vsync");
  if (settings.given("promo.banner_feed")) o.banner_feed = settings.get_bool("promo.banner_feed");
  if (settings.given("render.scale")) {
    const double v = settings.get_double("render.scale");
    // Negating the accepted range also rejects NaN, which fails every comparison.
    if (!(v == 0 || (v >= 0.25 && v <= 1)))
      throw SettingsError("setting \"render.scale\" must be 0 (automatic) or between 0.25 and 1");
    o.render_scale = static_cast<float>(v);
  }
  return o;
}

void PlayerOptions::apply(Engine& engine) const {
  AudioSystem& audio = engine.audio();
  // Muting leaves the volume fields alone, so applying again unmuted turns a 70 back into 0.7.
  auto level = [&](int v) { return muted ? 0.0f : static_cast<float>(v) / 100.0f; };
  audio.set_category_volume(AudioCategory::music, level(music));
  audio.set_category_volume(AudioCategory::effects, level(effects));
  audio.set_category_volume(AudioCategory::siren, level(siren));
  Screen& screen = engine.screen();
  screen.fullscreen = fullscreen;
  screen.vsync = vsync;
  screen.render_scale = render_scale;
}

void load_key_bindings(const PrefsStore& prefs, KeyBindings& bindings) {
  // Clears earlier bindings first, so actions without a stored change end up on their defaults.
  bindings.reset();
  for (const KeyBindings::Action& a : KeyBindings::actions()) {
    const std::string key = prefs.get_string(progress::key_binding_key(a.id), a.logical);
    if (key != a.logical) bindings.bind(a.id, key);
  }
}

void store_key_bindings(PrefsStore& prefs, const KeyBindings& bindings) {
  for (const KeyBindings::Action& a : KeyBindings::actions())
    prefs.set_string(progress::key_binding_key(a.id), bindings.key_for(a.id));
}

}  // namespace dravoline
