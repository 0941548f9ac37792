/*
 * Runs the options panel on a working copy of the stored settings. A button press reaches a method
 * by its operation name; the method changes options_, writes the preference where there is a
 * store, makes the change take effect and refreshes the labels. Rebinding a key is spread over
 * time: begin_bind starts a capture in KeyBindings, and update collects the outcome in a later
 * frame. While the panel is open, update also takes Esc and P and refreshes the labels, so
 * fullscreen or key changes made elsewhere show up. build_options_panel makes the widgets, whose
 * operation names must match the table in operations().
 */
#include "scenes/OptionsPanel.h"

#include <algorithm>
#include <cmath>

#include "gameplay/canvas_handler.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/KeyBindings.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/MenuPanel.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/Text.h"
#include "progress/PrefKeys.h"
#include "progress/Texts.h"
#include "promo/Vrel_Manager.h"
#include "scenes/PromoContent.h"
#include "scenes/UiBuilder.h"

namespace dravoline {

namespace keys = progress;
using progress::text;

namespace {

// The labels are refreshed on each update while the panel is open, so a text is written only when
// it differs. A label that was never set is skipped.
void set_text(Text* t, const std::string& s) {
  if (t && t->text != s) t->text = s;
}

const std::string& on_off(bool on) {
  return text(on ? "options.on" : "options.off");
}

}  // namespace

// Null when the engine has no KeyBindings system, which is why the callers test the result.
KeyBindings* OptionsPanel::bindings() const {
  return engine().system<KeyBindings>();
}

// Without a preference store options_ keeps its defaults, and later changes live only in memory.
void OptionsPanel::start() {
  if (engine().has_prefs()) options_ = PlayerOptions::load(engine().prefs(), engine().settings());
  refresh();
}

void OptionsPanel::update() {
  if (!panel || !panel->active_self()) return;
  KeyBindings* kb = bindings();
  // A finished capture has three outcomes. An empty conflict means the key was accepted, and the
  // bindings are stored. A conflict that is an action's id tells the player which action already
  // holds the key. Any other conflict is shown as a refused key. In the last two cases nothing is
  // stored.
  if (kb)
    if (auto c = kb->take_capture()) {
      const std::string key = KeyBindings::display_name(c->key);
      if (c->conflict.empty()) {
        if (engine().has_prefs()) store_key_bindings(engine().prefs(), *kb);
        set_text(key_message, "");
      } else if (const KeyBindings::Action* other = KeyBindings::find(c->conflict)) {
        set_text(key_message, progress::text_with("options.key_used", {key, other->label}));
      } else {
        set_text(key_message, progress::text_with("options.key_refused", {key}));
      }
    }
  // The panel answers Esc (and P, over the pause) before the scene's controller can.
  if (!(kb && kb->capturing())) {
    // Left out during a capture, so that Esc or P cannot close the panel while a key is awaited.
    // Otherwise Esc goes back one step: from the keys page to the settings, and from there to
    // closed.
    if (engine().input().take_key("escape")) {
      if (keys_page && keys_page->active_self())
        show_settings();
      else
        close();
    }
    // P has no effect on the panel itself, so the result is dropped.
    engine().input().take_key("p");
  }
  refresh();
}

void OptionsPanel::open() {
  // Loaded again on each opening to pick up settings stored elsewhere since the last time.
  if (engine().has_prefs()) options_ = PlayerOptions::load(engine().prefs(), engine().settings());
  show_settings();
  if (panel) panel->set_active(true);
  refresh();
}

void OptionsPanel::close() {
  // A capture left running would take a key pressed after the panel is gone.
  if (KeyBindings* kb = bindings()) kb->cancel_capture();
  if (panel) panel->set_active(false);
}

void OptionsPanel::show_keys() {
  if (settings_page) settings_page->set_active(false);
  if (keys_page) keys_page->set_active(true);
  set_text(title, text("options.keys_title"));
  set_text(key_message, "");
  refresh();
}

void OptionsPanel::show_settings() {
  if (KeyBindings* kb = bindings()) kb->cancel_capture();
  if (keys_page) keys_page->set_active(false);
  if (settings_page) settings_page->set_active(true);
  set_text(title, text("options.title"));
  refresh();
}

// `volume` refers to one of the three fields of options_, so the clamp changes the options
// directly. All three are then stored, as the reference does not tell which one it was. From 95 a
// step up gives 100, and the next step down 90.
void OptionsPanel::step_volume(int& volume, int step) {
  volume = std::clamp(volume + step, 0, 100);
  if (engine().has_prefs()) {
    auto& prefs = engine().prefs();
    prefs.set_int(keys::kMusicVolume, options_.music);
    prefs.set_int(keys::kEffectsVolume, options_.effects);
    prefs.set_int(keys::kSirenVolume, options_.siren);
  }
  store_and_apply();
}

void OptionsPanel::toggle_mute() {
  options_.muted = !options_.muted;
  if (engine().has_prefs()) {
    engine().prefs().set_int(keys::kMuted, options_.muted ? 1 : 0);
    // The older switch says the same, for what reads it (the play scene's listener volume).
    engine().prefs().set_int(keys::kAudioVolume, options_.muted ? 0 : 1);
  }
  // The play scene's `Sound` set the listener from that switch and sets it again on resuming;
  // elsewhere (the garage after a muted drive) nothing would, so unmuting turns it back up here.
  if (!options_.muted && !engine().find_object_of_type<canvas_handler>())
    engine().audio().set_listener_volume(1);
  store_and_apply();
}

void OptionsPanel::toggle_fullscreen() {
  // Taken from the real screen and not from options_, because fullscreen also has a key of its own
  // and the copy here may lag behind.
  options_.fullscreen = !engine().screen().fullscreen;
  if (engine().has_prefs()) engine().prefs().set_int(keys::kFullscreen, options_.fullscreen);
  store_and_apply();
}

void OptionsPanel::toggle_vsync() {
  options_.vsync = !options_.vsync;
  if (engine().has_prefs()) engine().prefs().set_int(keys::kVSync, options_.vsync);
  store_and_apply();
}

void OptionsPanel::toggle_quality() {
  // The new value has to be stored before Quality() is called below, since the play scene follows
  // the stored quality. In a scene without a canvas_handler that call is left out.
  options_.low_quality = !options_.low_quality;
  if (engine().has_prefs())
    engine().prefs().set_string(keys::kQuality,
                                options_.low_quality ? keys::kQualityLow : keys::kQualityHigh);
  // The play scene's camera and its pause panel's label follow the stored quality.
  if (auto* play = engine().find_object_of_type<canvas_handler>()) play->Quality();
  refresh();
}

void OptionsPanel::next_render_scale() {
  // Automatic, 100%, 75%, 50%, and round again; a scale set otherwise goes back to automatic.
  constexpr std::array<int, 4> kCycle{0, 100, 75, 50};
  // Rounding to whole percent makes the float comparable with the list. 1.0 becomes 100 and moves
  // on to 75; 0.5 becomes 50, the last entry, and wraps to 0; 0.6 is not in the list and goes to 0
  // as well.
  const int now = static_cast<int>(std::lround(options_.render_scale * 100));
  const auto at = std::find(kCycle.begin(), kCycle.end(), now);
  const int next = at == kCycle.end() || at + 1 == kCycle.end() ? kCycle[0] : *(at + 1);
  options_.render_scale = static_cast<float>(next) / 100.0f;
  if (engine().has_prefs()) engine().prefs().set_int(keys::kRenderScale, next);
  store_and_apply();
}

void OptionsPanel::toggle_banner_feed() {
  options_.banner_feed = !options_.banner_feed;
  // Stored before the manager is built, because build_vrel_manager loads the option from the
  // preferences again and builds nothing while it still says off.
  if (engine().has_prefs()) engine().prefs().set_int(keys::kBannerFeed, options_.banner_feed);
  // At once: without a manager no feed is fetched and every view empties; with one again the
  // feed is fetched as at a scene's start.
  if (!options_.banner_feed) {
    if (Vrel_Manager* m = Vrel_Manager::Instance) engine().destroy(m->object());
  } else if (!Vrel_Manager::Instance) {
    // Reached only when no manager exists, so turning the feed on does not make a second one.
    build_vrel_manager(engine());
  }
  refresh();
}

void OptionsPanel::keys_default() {
  KeyBindings* kb = bindings();
  if (!kb) return;
  // Cancelled first, so that a key pressed afterwards cannot change the restored defaults.
  kb->cancel_capture();
  kb->reset();
  if (engine().has_prefs()) store_key_bindings(engine().prefs(), *kb);
  set_text(key_message, text("options.keys_reset"));
  refresh();
}

// `action` is an index into KeyBindings::actions(), and one past the end does nothing. This only
// starts the capture; until update receives the result, refresh shows the waiting text on that
// action's button.
void OptionsPanel::begin_bind(std::size_t action) {
  KeyBindings* kb = bindings();
  const auto all = KeyBindings::actions();
  if (!kb || action >= all.size()) return;
  kb->begin_capture(all[action].id);
  set_text(key_message, progress::text_with("options.press_key", {all[action].label}));
  refresh();
}

void OptionsPanel::store_and_apply() {
  options_.apply(engine());
  refresh();
}

void OptionsPanel::refresh() {
  auto percent = [](int v) { return progress::text_with("options.percent", {std::to_string(v)}); };
  set_text(music_value, percent(options_.music));
  set_text(effects_value, percent(options_.effects));
  set_text(siren_value, percent(options_.siren));
  set_text(mute_value, on_off(options_.muted));
  set_text(fullscreen_value, on_off(engine().screen().fullscreen));
  set_text(vsync_value, on_off(options_.vsync));
  set_text(quality_value, text(options_.low_quality ? "options.low" : "options.high"));
  // A scale of 0 stands for automatic, so it is shown as a word and not as 0%.
  const int scale = static_cast<int>(std::lround(options_.render_scale * 100));
  set_text(render_scale_value, scale == 0 ? text("options.auto") : percent(scale));
  set_text(banner_value, on_off(options_.banner_feed));
  if (KeyBindings* kb = bindings()) {
    const auto all = KeyBindings::actions();
    // Bounded by both lists, so a difference in their lengths cannot read past either one.
    for (std::size_t i = 0; i < key_values.size() && i < all.size(); ++i)
      set_text(key_values[i], kb->capturing_action() == all[i].id
                                  ? text("options.waiting")
                                  : KeyBindings::display_name(kb->key_for(all[i].id)));
  }
}

std::span<const Operation> OptionsPanel::operations() const {
  // Buttons find their method by these names. Each bind_ entry ties an action's id to its index,
  // so the indices must follow the order of KeyBindings::actions(): bind_handbrake captures for
  // actions()[4]. If the actions were reordered without this table, a button would rebind a
  // different action from the one on its label.
  static constexpr std::array ops{
      op<&OptionsPanel::open>("open"),
      op<&OptionsPanel::close>("close"),
      op<&OptionsPanel::show_keys>("show_keys"),
      op<&OptionsPanel::show_settings>("show_settings"),
      op<&OptionsPanel::music_down>("music_down"),
      op<&OptionsPanel::music_up>("music_up"),
      op<&OptionsPanel::effects_down>("effects_down"),
      op<&OptionsPanel::effects_up>("effects_up"),
      op<&OptionsPanel::siren_down>("siren_down"),
      op<&OptionsPanel::siren_up>("siren_up"),
      op<&OptionsPanel::toggle_mute>("toggle_mute"),
      op<&OptionsPanel::toggle_fullscreen>("toggle_fullscreen"),
      op<&OptionsPanel::toggle_vsync>("toggle_vsync"),
      op<&OptionsPanel::toggle_quality>("toggle_quality"),
      op<&OptionsPanel::next_render_scale>("next_render_scale"),
      op<&OptionsPanel::toggle_banner_feed>("toggle_banner_feed"),
      op<&OptionsPanel::keys_default>("keys_default"),
      op<&OptionsPanel::bind_key<0>>("bind_throttle"),
      op<&OptionsPanel::bind_key<1>>("bind_brake"),
      op<&OptionsPanel::bind_key<2>>("bind_steer_left"),
      op<&OptionsPanel::bind_key<3>>("bind_steer_right"),
      op<&OptionsPanel::bind_key<4>>("bind_handbrake"),
      op<&OptionsPanel::bind_key<5>>("bind_look_back"),
      op<&OptionsPanel::bind_key<6>>("bind_back"),
      op<&OptionsPanel::bind_key<7>>("bind_reset"),
      op<&OptionsPanel::bind_key<8>>("bind_siren"),
      op<&OptionsPanel::bind_key<9>>("bind_minimap"),
      op<&OptionsPanel::bind_key<10>>("bind_free_camera"),
      op<&OptionsPanel::bind_key<11>>("bind_fullscreen"),
      op<&OptionsPanel::bind_key<12>>("bind_pause"),
  };
  return ops;
}

OptionsPanel& build_options_panel(GameObject& canvas, GameObject& controller) {
  using namespace ui_colors;
  auto& ctl = controller.add_component<OptionsPanel>();
  // Short enough to stay clear of the ad banner under a 720-high screen. Solid: it opens over
  // the pause panel, whose buttons must not show through.
  GameObject& panel =
      ui_panel(canvas, "Options_Panel", {{0.5f, 0.5f}, {0, 0}, {760, 600}}, kPanelSolid);
  ctl.panel = &panel;
  ctl.title =
      &ui_text(panel, "title", text("options.title"), {{0.5f, 0}, {0, 38}, {600, 52}}, 40, kAccent);

  GameObject& page = ui_group(panel, "settings_page", {{0.5f, 0.5f}, {0, 0}, {760, 600}});
  ctl.settings_page = &page;
  // Offsets run down from the top of the page. The last row, 8, is centred at 94 + 8 * 48 = 478
  // and ends at 500, while the bottom buttons begin at 600 - 46 - 30 = 524, so a tenth row would
  // run into them.
  constexpr float kTop = 94, kRow = 48;
  auto row_y = [&](int i) { return kTop + kRow * static_cast<float>(i); };
  // The keys passed here begin with "options.", eight characters that substr cuts off:
  // options.music gives the widget name music_label.
  auto label = [&](int i, const char* key) {
    ui_text(page, std::string(key).substr(8) + "_label", text(key),
            {{0.5f, 0}, {-170, row_y(i)}, {300, 40}}, 26);
  };
  // `name` makes both the widget names and the operation names: "music" ties the buttons to
  // music_down and music_up, which must be in operations(). The value text stays empty until
  // refresh fills it.
  auto volume = [&](int i, const char* key, const std::string& name, Text*& value) {
    label(i, key);
    ui_button(page, name + "_down", text("options.down"), {{0.5f, 0}, {60, row_y(i)}, {64, 44}},
              controller, name + "_down");
    value =
        &ui_text(page, name + "_value", "", {{0.5f, 0}, {150, row_y(i)}, {96, 40}}, 26, kAccent);
    ui_button(page, name + "_up", text("options.up"), {{0.5f, 0}, {240, row_y(i)}, {64, 44}},
              controller, name + "_up");
  };
  // The button shows the current value as its caption, in a Text child that refresh fills, so the
  // button itself gets an empty label.
  auto toggle = [&](int i, const char* key, const std::string& op, Text*& value) {
    label(i, key);
    Button& b = ui_button(page, op, "", {{0.5f, 0}, {150, row_y(i)}, {244, 44}}, controller, op);
    value = &ui_text(b.object(), "Text", "", {{0.5f, 0.5f}, {0, 0}, {244, 44}}, 24);
  };
  volume(0, "options.music", "music", ctl.music_value);
  volume(1, "options.effects", "effects", ctl.effects_value);
  volume(2, "options.siren", "siren", ctl.siren_value);
  toggle(3, "options.mute", "toggle_mute", ctl.mute_value);
  toggle(4, "options.fullscreen", "toggle_fullscreen", ctl.fullscreen_value);
  toggle(5, "options.vsync", "toggle_vsync", ctl.vsync_value);
  toggle(6, "options.quality", "toggle_quality", ctl.quality_value);
  toggle(7, "options.render_scale", "next_render_scale", ctl.render_scale_value);
  toggle(8, "options.banner_feed", "toggle_banner_feed", ctl.banner_value);
  ui_button(page, "show_keys", text("options.keys"), {{0.5f, 1}, {-130, -46}, {220, 60}},
            controller, "show_keys");
  ui_button(page, "close", text("options.close"), {{0.5f, 1}, {130, -46}, {220, 60}}, controller,
            "close");

  GameObject& keys_page = ui_group(panel, "keys_page", {{0.5f, 0.5f}, {0, 0}, {760, 600}});
  ctl.keys_page = &keys_page;
  const auto actions = KeyBindings::actions();
  // The first seven actions go into the left column and the rest into the right. For i = 9, x is
  // 190 and the row is 9 % 7 = 2, so y = 94 + 100 = 194. The kActions bound keeps the writes
  // inside key_values.
  for (std::size_t i = 0; i < actions.size() && i < OptionsPanel::kActions; ++i) {
    const float x = i < 7 ? -190.0f : 190.0f;
    const float y = kTop + 50.0f * static_cast<float>(i % 7);
    const std::string id(actions[i].id);
    ui_text(keys_page, id + "_label", std::string(actions[i].label),
            {{0.5f, 0}, {x - 70, y}, {190, 40}}, 24);
    Button& b = ui_button(keys_page, "bind_" + id, "", {{0.5f, 0}, {x + 100, y}, {150, 44}},
                          controller, "bind_" + id);
    ctl.key_values[i] = &ui_text(b.object(), "Text", "", {{0.5f, 0.5f}, {0, 0}, {150, 44}}, 22);
  }
  ctl.key_message =
      &ui_text(keys_page, "key_message", "", {{0.5f, 0}, {0, 464}, {700, 40}}, 24, kAccent);
  ui_button(keys_page, "keys_default", text("options.defaults"),
            {{0.5f, 1}, {-130, -46}, {220, 60}}, controller, "keys_default");
  ui_button(keys_page, "show_settings", text("options.back"), {{0.5f, 1}, {130, -46}, {220, 60}},
            controller, "show_settings");
  keys_page.set_active(false);

  panel.add_component<ModalPanel>();
  // Keys and the gamepad reach it too: Close on the first page, Back on the keys page.
  panel.add_component<MenuPanel>().defaults = {page.find_child("close"),
                                               keys_page.find_child("show_settings")};
  panel.set_active(false);
  return ctl;
}

}  // namespace dravoline
