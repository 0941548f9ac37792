#include "scenes/GamePlayScene.h"
#include "scenes/PromoContent.h"

#include <array>
#include <string>

#include "gameplay/ControlsHint.h"
#include "gameplay/HudShortcuts.h"
#include "gameplay/canvas_handler.h"
#include "missions/fuel.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Assets.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/KeyBindings.h"
#include "platform/core/MeshRenderer.h"
#include "platform/core/Version.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/MenuPanel.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextAnimation.h"
#include "platform/vehicle/CustomizationPanel.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/LookAtFollower.h"
#include "platform/vehicle/SkidMarks.h"
#include "progress/Tags.h"
#include "progress/Texts.h"
#include "scenes/CarTemplates.h"
#include "scenes/CityBuilder.h"
#include "scenes/DrivingControls.h"
#include "scenes/MissionBuilder.h"
#include "scenes/OptionsPanel.h"
#include "scenes/UiBuilder.h"
#include "world/CustomizationHooks.h"
#include "world/FlyCam.h"
#include "world/FlyCamSwitch.h"
#include "world/TouchDriving.h"
#include "world/WorldBounds.h"

namespace dravoline {

namespace {

using namespace ui_colors;

// A text of the driving display that stands on the world, outlined so it reads over a pale
// road or a yellow wall alike.
Text& hud_text(GameObject& parent, const std::string& name, const std::string& text,
               const Place& place, int font_size, const Vec4& color = kText) {
  Text& t = ui_text(parent, name, text, place, font_size, color);
  t.outline = true;
  return t;
}

// A display with a value text (child 0) and a label text (child 1), as mission components expect.
GameObject& value_display(GameObject& parent, const std::string& name, const Place& place,
                          const std::string& label) {
  GameObject& d = ui_panel(parent, name, place);
  ui_text(d, "value", "", {{0.5f, 0.5f}, {0, 12}, {place.size.x, 36}}, 30, kAccent);
  ui_text(d, "label", label, {{0.5f, 0.5f}, {0, -20}, {place.size.x, 24}}, 18);
  d.set_active(false);
  return d;
}

// Three pictures in one place: one star, two stars and three stars; the panel shows one of them.
GameObject& stars_row(GameObject& parent, const std::string& field, std::array<GameObject*, 3>& out,
                      float y) {
  GameObject& row = ui_group(parent, field + "_row", {{0.5f, 0}, {0, y}, {300, 80}});
  for (int i = 0; i < 3; ++i) {
    GameObject& picture =
        ui_group(row, field + std::to_string(i), {{0.5f, 0.5f}, {0, 0}, {300, 80}});
    for (int k = 0; k <= i; ++k) {
      const float x = 90.0f * (static_cast<float>(k) - static_cast<float>(i) / 2);
      ui_image(picture, "star" + std::to_string(k), "star", {{0.5f, 0.5f}, {x, 0}, {72, 72}},
               kAccent);
    }
    out[static_cast<std::size_t>(i)] = &picture;
  }
  return row;
}

void build_hud(Engine& e, canvas_handler& ctl, GameObject& ctl_obj, GameObject& fuel_obj,
               GameObject& options) {
  GameObject& canvas = ui_canvas(e, "Canvas");
  GameObject& hud = ui_group(canvas, "GamePlay", full_screen());
  ctl.GamePlay = &hud;

  // Speed and drift. The speedometer sits at the bottom edge, the drift meter (with its amount,
  // multiplier and points, parts of one display) under the top row of buttons.
  ctl.speed_text = &hud_text(hud, "speed_text", "00", {{0.5f, 1}, {0, -70}, {220, 80}}, 72);
  hud_text(ctl.speed_text->object(), "speed_unit", progress::text("play.km_h"),
           {{0.5f, 1}, {0, 6}, {120, 30}}, 22, kAccent);
  Image& wheel =
      ui_image(hud, "driftWheel", "wheel", {{0.5f, 0}, {0, 152}, {130, 130}}, {1, 0.55f, 0.1f, 1});
  wheel.fill = ImageFill::radial;
  wheel.set_fill_amount(0);
  ctl.driftWheel = &wheel.object();
  ctl.driftText = &hud_text(wheel.object(), "driftText", "", {{0.5f, 0.5f}, {0, 0}, {200, 50}}, 40);
  auto& end_clip = ctl.driftText->object().add_component<Animation>();
  end_clip.clip = "drift_end";
  end_clip.length = 0.7;
  ctl.driftXText = &hud_text(wheel.object(), "driftXText", progress::text("play.multiplier"),
                             {{0.5f, 0.5f}, {110, -26}, {90, 50}}, 40, kAccent);
  auto& pop = ctl.driftXText->object().add_component<Animator>();
  pop.states = {{"pop", 0.4, false}};
  ctl.driftXText->object().set_active(false);
  ctl.CurrentCoinAdd = &hud_text(wheel.object(), "CurrentCoinAdd", "",
                                 {{0.5f, 0.5f}, {0, 84}, {200, 40}}, 32, {0.4f, 1, 0.4f, 1});
  hud_text(hud, "drift_total_label", progress::text("common.drift_points"),
           {{1, 0}, {-130, 24}, {220, 28}}, 20, kAccent);
  ctl.Total_Drift_forall =
      &hud_text(hud, "Total_Drift_forall", "0", {{1, 0}, {-130, 58}, {220, 40}}, 34);

  // Buttons of free roam.
  ui_button(hud, "Pause_Resume", progress::text("play.pause_button"), {{0, 0}, {50, 46}, {72, 64}},
            ctl_obj, "Pause_Resume");
  ui_button(hud, "ResetCar", progress::text("play.reset"), {{0, 0}, {150, 46}, {110, 64}}, ctl_obj,
            "ResetCar");
  Button& siren = ui_button(hud, "PoliceSiren", progress::text("play.siren"),
                            {{0, 0}, {270, 46}, {110, 64}}, ctl_obj, "PoliceSiren", kDanger);
  Image& siren_icon = ui_image(siren.object(), "SirenOffPng", "circle", {{1, 0}, {-8, 8}, {18, 18}},
                               {0.3f, 0.6f, 1, 1});
  ctl.SirenOffPng = &siren_icon.object();
  ui_button(hud, "MinimapShow", progress::text("play.map"), {{0, 0}, {380, 46}, {90, 64}}, ctl_obj,
            "MinimapShow");
  ui_button(hud, "MinimapHide", progress::text("play.hide"), {{0, 0}, {480, 46}, {90, 64}}, ctl_obj,
            "MinimapHide");
  build_driving_controls(hud).play = &ctl;

  // The tuning panel of the player's car, opened from the heads-up display.
  GameObject& tuning = e.create("CustomizationPanel");
  auto& custom = tuning.add_component<CustomizationPanel>();
  connect_customization_hooks(custom, &ctl);
  custom.height_step = 0.05f;  // a step a person sees the body take
  ui_button(hud, "open_customization", progress::text("play.tune"), {{0, 0}, {580, 46}, {90, 64}},
            tuning, "open");
  // On the left, where the minimap was (it hides while the panel is open), clear of the pedals
  // and the handbrake on the right.
  GameObject& tune_ui =
      ui_panel(canvas, "customization_panel", {{0, 0.5f}, {190, -20}, {340, 440}});
  ui_text(tune_ui, "title", progress::text("play.tune_your_car"), {{0.5f, 0}, {0, 36}, {300, 44}},
          30, kAccent);
  const std::array<std::pair<const char*, const char*>, 6> tune_ops{
      {{"previous_color", "play.colour_previous"},
       {"next_color", "play.colour_next"},
       {"raise_suspension", "play.higher"},
       {"lower_suspension", "play.lower"},
       {"use_custom_handling", "play.use_tuning"},
       {"close", "play.close"}}};
  const float rows[] = {90, 146, 202, 296, 352, 408};
  for (std::size_t i = 0; i < tune_ops.size(); ++i)
    ui_button(tune_ui, tune_ops[i].first, progress::text(tune_ops[i].second),
              {{0.5f, 0}, {0, rows[i]}, {260, 48}}, tuning, tune_ops[i].first);
  // The ride height between Higher and Lower, so a press shows at once what it did.
  custom.ride_height_text =
      &ui_text(tune_ui, "ride_height", "", {{0.5f, 0}, {0, 249}, {300, 36}}, 24, kText);
  tune_ui.set_active(false);
  custom.panel = &tune_ui;

  // Mission displays, shown by mission components.
  ctl.DistanceTextObj = &value_display(hud, "DistanceTextObj", {{0, 0}, {110, 130}, {200, 70}},
                                       progress::text("play.target"));
  ctl.MAxDistanceTextObj = &value_display(
      hud, "MAxDistanceTextObj", {{0, 0}, {110, 210}, {200, 70}}, progress::text("play.progress"));
  ctl.Timer_text_obj = &value_display(hud, "Timer_text_obj", {{1, 0}, {-350, 50}, {180, 70}},
                                      progress::text("play.time"));
  ctl.bar = &ui_image(hud, "bar", "panel", {{0, 0}, {110, 260}, {200, 16}}, {0.2f, 0.85f, 0.35f, 1})
                 .object();
  ctl.bar->get_component<Image>()->fill = ImageFill::horizontal;
  ctl.bar->set_active(false);
  ctl.InstructionTextObj =
      &hud_text(hud, "InstructionTextObj", "", {{0.5f, 0.5f}, {0, -60}, {800, 40}}, 28).object();
  // The free camera says that it is on and how to get back, above the controls hint.
  if (auto* sw = e.find_object_of_type<FlyCamSwitch>()) {
    const KeyBindings plain;
    const KeyBindings& keys = e.system<KeyBindings>() ? *e.system<KeyBindings>() : plain;
    GameObject& label =
        ui_panel(hud, "free_camera_label", {{0.5f, 1}, {0, -236}, {460, 44}}, {0, 0, 0, 0.55f});
    ui_text(label, "Text",
            progress::text_with("play.free_camera",
                                {KeyBindings::display_name(keys.key_for("free_camera"))}),
            {{0.5f, 0.5f}, {0, 0}, {440, 40}}, 24);
    label.set_active(false);
    sw->label = &label;
  }
  // Above the speed, between the steering buttons and the pedals: the one free band of the HUD.
  GameObject& hint =
      ui_panel(hud, "controls_hint", {{0.5f, 1}, {0, -165}, {700, 76}}, {0, 0, 0, 0.55f});
  // The hint names the keys the player bound (the defaults without bindings).
  const KeyBindings defaults;
  const KeyBindings& bound = e.system<KeyBindings>() ? *e.system<KeyBindings>() : defaults;
  auto key = [&](const char* action) { return KeyBindings::display_name(bound.key_for(action)); };
  const std::string throttle = key("throttle"), brake = key("brake"), left = key("steer_left"),
                    right = key("steer_right"), drift = key("handbrake"), siren_key = key("siren"),
                    look = key("look_back"), reset = key("reset"), map = key("minimap"),
                    pause_key = key("pause");
  ui_text(hint, "keys",
          progress::text_with("play.hint_keys", {throttle, brake, brake, left, right, drift}),
          {{0.5f, 0.5f}, {0, -17}, {680, 30}}, 22);
  ui_text(hint, "more_keys",
          progress::text_with("play.hint_more_keys", {siren_key, look, reset, map, pause_key}),
          {{0.5f, 0.5f}, {0, 17}, {680, 30}}, 22, kAccent);
  hint.add_component<ControlsHint>();
  ctl.InstructionTextObj->set_active(false);

  // Pause and quit.
  GameObject& pause = ui_panel(canvas, "Pause_Panel", {{0.5f, 0.5f}, {0, 0}, {520, 600}});
  ui_text(pause, "title", progress::text("play.paused"), {{0.5f, 0}, {0, 50}, {400, 60}}, 44);
  auto pause_row = [](int i) { return 124 + 76.0f * static_cast<float>(i); };
  ui_button(pause, "Pause_Resume", progress::text("play.resume"),
            {{0.5f, 0}, {0, pause_row(0)}, {300, 64}}, ctl_obj, "Pause_Resume");
  Button& quality = ui_button(pause, "Check_Camera", "", {{0.5f, 0}, {0, pause_row(1)}, {300, 64}},
                              ctl_obj, "Check_Camera");
  ui_text(quality.object(), "quality_label", progress::text("play.quality"),
          {{0.5f, 0.5f}, {-60, 0}, {140, 40}}, 26);
  ctl.camera_status = &ui_text(quality.object(), "camera_status", progress::text("play.high"),
                               {{0.5f, 0.5f}, {80, 0}, {100, 40}}, 28, {1, 0, 0, 1});
  ui_button(pause, "Options", progress::text("options.open"),
            {{0.5f, 0}, {0, pause_row(2)}, {300, 64}}, options, "open");
  ctl.respawn_for_pausebtn =
      &ui_button(pause, "respawn_for_pausebtn", progress::text("play.respawn"),
                 {{0.5f, 0}, {0, pause_row(3)}, {300, 64}}, ctl_obj, "respawn_for_Pause")
           .object();
  ui_button(pause, "Back_to_Garage", progress::text("play.garage"),
            {{0.5f, 0}, {0, pause_row(4)}, {300, 64}}, ctl_obj, "Back_to_Garage");
  ui_button(pause, "Quit", progress::text("play.quit"), {{0.5f, 0}, {0, pause_row(5)}, {300, 64}},
            ctl_obj, "Quit", kDanger);
  // In the corner under the buttons: what a player quotes in a bug report.
  ui_text(pause, "version", version_label(), {{1, 1}, {-74, -16}, {132, 22}}, 16,
          {0.7f, 0.74f, 0.82f, 1});
  pause.set_active(false);
  ctl.Pause_Panel = &pause;

  // Opaque: it opens over the pause panel, whose buttons must not show through.
  GameObject& quit =
      ui_panel(canvas, "Quit_Panel", {{0.5f, 0.5f}, {0, 0}, {560, 300}}, kPanelSolid);
  ui_text(quit, "Text", progress::text("common.leave_the_game"), {{0.5f, 0}, {0, 70}, {520, 60}},
          36);
  ui_button(quit, "Quit_Yes", progress::text("common.yes"), {{0.5f, 1}, {-120, -70}, {180, 70}},
            ctl_obj, "Quit_Yes", kDanger);
  ui_button(quit, "Quit", progress::text("common.no"), {{0.5f, 1}, {120, -70}, {180, 70}}, ctl_obj,
            "Quit");
  quit.set_active(false);
  ctl.Quit_Panel = &quit;
  backscreen_views_below(quit);
  build_options_panel(canvas, options);
  // The second screen's banner beside the pause menu.
  banner_view(pause, "Vrel_Handler", {{1, 0.5f}, {180, 0}, {320, 100}}, 2, false);
  build_vrel_manager(e);

  // The mission panel. Its first child holds the control groups: 0 waiting, 1 starting (the
  // mission's controls or the track's), 2 a note that only the track panel keeps.
  // Narrow enough to stay clear of the medium banner shown over the top-left corner.
  GameObject& assign = ui_panel(canvas, "mission_Assign_panel", {{0.5f, 0.5f}, {0, 0}, {640, 460}});
  GameObject& groups = ui_group(assign, "groups", {{0.5f, 1}, {0, -70}, {640, 100}});
  GameObject& wait = ui_group(groups, "wait_group", {{0.5f, 0.5f}, {0, 0}, {640, 100}});
  ui_text(wait, "Text", progress::text("play.get_ready"), {{0.5f, 0.5f}, {-110, 0}, {380, 50}}, 32,
          kAccent);
  // Leaving is offered while the start waits too.
  ui_button(wait, "Abort", progress::text("play.not_now"), {{0.5f, 0.5f}, {200, 0}, {200, 70}},
            ctl_obj, "Abort", kDanger);
  GameObject& start = ui_group(groups, "start_group", {{0.5f, 0.5f}, {0, 0}, {640, 100}});
  GameObject& mission_controls =
      ui_group(start, "mission_start_controls", {{0.5f, 0.5f}, {0, 0}, {640, 100}});
  ui_button(mission_controls, "Go", progress::text("common.go"),
            {{0.5f, 0.5f}, {-130, 0}, {220, 76}}, ctl_obj, "Go");
  ui_button(mission_controls, "Abort", progress::text("play.not_now"),
            {{0.5f, 0.5f}, {130, 0}, {220, 76}}, ctl_obj, "Abort", kDanger);
  GameObject& track_controls =
      ui_group(start, "track_start_controls", {{0.5f, 0.5f}, {0, 0}, {640, 100}});
  ui_button(track_controls, "Go_track", progress::text("play.drift"),
            {{0.5f, 0.5f}, {-130, 0}, {220, 76}}, ctl_obj, "Go_track");
  ui_button(track_controls, "AbortTrack", progress::text("play.not_now"),
            {{0.5f, 0.5f}, {130, 0}, {220, 76}}, ctl_obj, "AbortTrack", kDanger);
  track_controls.set_active(false);
  start.set_active(false);
  ctl.mission_start_controls = &mission_controls;
  ctl.track_start_controls = &track_controls;
  GameObject& track_note = ui_group(groups, "track_group", {{0.5f, 0.5f}, {0, 0}, {640, 100}});
  ui_text(track_note, "Text", progress::text("play.enter_the_track_once_to_open_it"),
          {{0.5f, 0.5f}, {0, 0}, {600, 50}}, 26);
  track_note.set_active(false);
  ctl.panel_title = &ui_text(assign, "panel_title", progress::text("play.mission"),
                             {{0.5f, 0}, {-50, 50}, {260, 50}}, 36);
  ctl.mission_no_text =
      &ui_text(assign, "mission_no_text", "", {{0.5f, 0}, {70, 50}, {80, 50}}, 40, kAccent);
  ctl.Mission_des_text =
      &ui_text(assign, "Mission_des_text", "", {{0.5f, 0}, {0, 150}, {580, 120}}, 26);
  ctl.Mission_des_text->object().add_component<TextAnimation>();
  stars_row(assign, "stars_MAssign", ctl.stars_MAssign, 250);
  assign.set_active(false);
  ctl.mission_Assign_panel = &assign;

  // Result panels: continue back to the zone, or restart there.
  auto result_buttons = [&](GameObject& panel) {
    ui_button(panel, "Continue", progress::text("play.continue"),
              {{0.5f, 1}, {-130, -60}, {220, 70}}, ctl_obj, "Continue");
    ui_button(panel, "Restart_Mission", progress::text("play.restart"),
              {{0.5f, 1}, {130, -60}, {220, 70}}, ctl_obj, "Restart_Mission");
  };
  GameObject& complete = ui_panel(canvas, "M_complete_Panel", {{0.5f, 0.5f}, {0, 0}, {640, 420}});
  ui_text(complete, "title", progress::text("play.mission_complete"),
          {{0.5f, 0}, {0, 50}, {600, 60}}, 44, kAccent);
  stars_row(complete, "stars", ctl.stars, 150);
  ctl.cash_on_MC = &ui_text(complete, "cash_on_MC", "", {{0.5f, 0}, {0, 235}, {600, 50}}, 32);
  result_buttons(complete);
  complete.set_active(false);
  ctl.M_complete_Panel = &complete;

  GameObject& failed = ui_panel(canvas, "M_failed_Panel", {{0.5f, 0.5f}, {0, 0}, {640, 360}});
  ui_text(failed, "title", progress::text("play.mission_failed"), {{0.5f, 0}, {0, 50}, {600, 60}},
          44, kDanger);
  ctl.fail_reason_text =
      &ui_text(failed, "reason", "", {{0.5f, 0}, {0, 112}, {600, 40}}, 30, kAccent);
  ui_text(failed, "Text", progress::text("play.back_to_the_start_zone_and_try_again"),
          {{0.5f, 0}, {0, 162}, {600, 40}}, 26);
  result_buttons(failed);
  failed.set_active(false);
  ctl.M_failed_Panel = &failed;

  // The rate prompt: page 0 asks, page 1 rates. Page 1's second child is the one control its
  // second offer leaves out, so "No thanks" is always there to decline with.
  // It comes up over the result panel and covers it whole, so only its own buttons take a click.
  GameObject& rate = ui_panel(canvas, "Rate_us_popup_panel", {{0.5f, 0.5f}, {0, 0}, {700, 460}},
                              {0.05f, 0.07f, 0.12f, 0.98f});
  GameObject& ask = ui_group(rate, "page0", {{0.5f, 0.5f}, {0, 0}, {640, 340}});
  ui_text(ask, "Text", progress::text("play.enjoying_the_chase"), {{0.5f, 0}, {0, 70}, {600, 60}},
          34);
  ui_button(ask, "Rate_us_popup_yes", progress::text("play.yes"),
            {{0.5f, 1}, {-200, -70}, {180, 70}}, ctl_obj, "Rate_us_popup_yes");
  ui_button(ask, "close_Rate_us_popup", progress::text("play.later"),
            {{0.5f, 1}, {0, -70}, {180, 70}}, ctl_obj, "close_Rate_us_popup");
  ui_button(ask, "Rate_us_popup_NoThanks", progress::text("play.no_thanks"),
            {{0.5f, 1}, {200, -70}, {180, 70}}, ctl_obj, "Rate_us_popup_NoThanks", kDanger);
  GameObject& rate_page = ui_group(rate, "page1", {{0.5f, 0.5f}, {0, 0}, {640, 340}});
  ui_text(rate_page, "Text", progress::text("play.rate_the_game_in_the_store"),
          {{0.5f, 0}, {0, 70}, {600, 60}}, 34);
  ui_button(rate_page, "close_Rate_us_popup", progress::text("play.later"),
            {{0.5f, 1}, {0, -70}, {180, 70}}, ctl_obj, "close_Rate_us_popup");
  ui_button(rate_page, "RateUs", progress::text("play.rate_5_stars"),
            {{0.5f, 1}, {-200, -70}, {180, 70}}, ctl_obj, "RateUs", kAccent);
  ui_button(rate_page, "Rate_us_popup_NoThanks", progress::text("play.no_thanks"),
            {{0.5f, 1}, {200, -70}, {180, 70}}, ctl_obj, "Rate_us_popup_NoThanks", kDanger);
  rate_page.set_active(false);
  rate.set_active(false);
  ctl.Rate_us_popup_panel = &rate;

  // The fuel-end panel: its children 0 and 5 are its buttons, shown once the gauge has refilled.
  GameObject& fuel_end = ui_panel(canvas, "fuelEndPanel", {{0.5f, 0.5f}, {0, 0}, {600, 360}});
  ui_button(fuel_end, "OnClickFuelFill", progress::text("play.fill_up"),
            {{0.5f, 1}, {-130, -60}, {220, 70}}, fuel_obj, "OnClickFuelFill", kAccent);
  ui_text(fuel_end, "Text", progress::text("play.out_of_fuel"), {{0.5f, 0}, {0, 60}, {560, 60}}, 40,
          kDanger);
  ui_image(fuel_end, "gauge_back", "panel", {{0.5f, 0}, {0, 150}, {420, 30}},
           {0.15f, 0.15f, 0.18f, 1});
  Image& panel_gauge = ui_image(fuel_end, "fill_img_on_panel", "panel",
                                {{0.5f, 0}, {0, 150}, {420, 30}}, {1, 0.6f, 0.1f, 1});
  panel_gauge.fill = ImageFill::horizontal;
  ui_text(fuel_end, "refilling", progress::text("play.the_tanker_is_on_its_way"),
          {{0.5f, 0}, {0, 205}, {560, 40}}, 24);
  ui_button(fuel_end, "Back_to_Garage", progress::text("play.garage"),
            {{0.5f, 1}, {130, -60}, {220, 70}}, ctl_obj, "Back_to_Garage");
  fuel_end.set_active(false);
  ctl.fuelEndPanel = &fuel_end;

  // The fuel gauge of the driving display.
  GameObject& gauge = ui_group(hud, "fuel_bar", {{1, 0}, {-130, 110}, {220, 40}});
  hud_text(gauge, "label", progress::text("play.fuel"), {{0, 0.5f}, {20, 0}, {56, 30}}, 20,
           kAccent);
  Image& groove =
      ui_image(gauge, "back", "panel", {{0, 0.5f}, {135, 0}, {150, 16}}, {0.15f, 0.15f, 0.18f, 1});
  Image& fill = ui_image(groove.object(), "fill_Image", "panel",
                         {{0.5f, 0.5f}, {0, 0}, {150, 16}, {0.5f, 0.5f}, true}, {1, 0.6f, 0.1f, 1});
  fill.fill = ImageFill::horizontal;

  auto& tank = fuel_obj.add_component<fuel>();
  tank.fuel_bar = &gauge;
  tank.Fuel_end_panel = &fuel_end;
  tank.game_play = &hud;
  tank.fill_Image = &fill;
  tank.fill_img_on_panel = &panel_gauge;
  tank.click = ctl.btn_click;
  tank.host = &ctl;

  GameObject& exit_track =
      ui_button(hud, "ExittrackBtn", progress::text("play.exit_track"),
                {{1, 0.5f}, {-110, -120}, {180, 64}}, ctl_obj, "Exit_track", kDanger)
          .object();
  exit_track.set_active(false);
  ctl.ExittrackBtn = &exit_track;

  GameObject& advert = ui_panel(canvas, "loading_advert_panel", full_screen(), {0, 0, 0, 0.85f});
  ui_text(advert, "Text", progress::text("common.advertisement"), {{0.5f, 0.5f}, {0, 0}, {600, 60}},
          40);
  advert.set_active(false);
  ctl.loading_advert_panel = &advert;
  fuel_obj.get_component<fuel>()->loading_advert_panel = &advert;

  GameObject& black = ui_panel(canvas, "blackScreen", full_screen(), {0, 0, 0, 1});
  black.set_active(false);
  ctl.blackScreen = &black;

  GameObject& cover =
      ui_panel(canvas, "StartDummyLoading", full_screen(), {0.02f, 0.03f, 0.06f, 1});
  ui_text(cover, "Text", progress::text("common.loading_the_city"),
          {{0.5f, 0.5f}, {0, 0}, {700, 60}}, 40);
  ctl.StartDummyLoading = &cover;

  // The panels that ask for an answer: while one is on top, what lies under it is dimmed and out
  // of reach (the quit panel over the pause panel, say).
  for (GameObject* panel :
       {ctl.Pause_Panel, ctl.Quit_Panel, ctl.mission_Assign_panel, ctl.M_complete_Panel,
        ctl.M_failed_Panel, ctl.Rate_us_popup_panel, ctl.fuelEndPanel})
    panel->add_component<ModalPanel>();

  // The panels the arrows and Enter work in, and the button each comes up on. The driving
  // display is none of them: there the arrows drive.
  const std::pair<GameObject*, std::vector<const char*>> menus[] = {
      {ctl.Pause_Panel, {"Pause_Resume"}},
      {ctl.Quit_Panel, {"Quit"}},
      {ctl.mission_Assign_panel,
       {"groups/start_group/mission_start_controls/Go",
        "groups/start_group/track_start_controls/Go_track", "groups/wait_group/Abort"}},
      {ctl.M_complete_Panel, {"Continue"}},
      {ctl.M_failed_Panel, {"Continue"}},
      {ctl.Rate_us_popup_panel, {"page0/close_Rate_us_popup", "page1/close_Rate_us_popup"}},
      {ctl.fuelEndPanel, {"OnClickFuelFill", "Back_to_Garage"}},
      {&tune_ui, {}},
  };
  for (const auto& [panel, defaults] : menus) {
    auto& menu = panel->add_component<MenuPanel>();
    for (const char* path : defaults) menu.defaults.push_back(panel->find_child(path));
  }
}

void build_camera(Engine& e, canvas_handler& ctl) {
  GameObject& rig = e.create("camera_rig");
  rig.add_component<FollowCamera>();
  rig.add_component<AudioSource>();
  GameObject& pivot = e.create("camera_pivot", &rig);
  GameObject& cam = e.create("Main Camera", &pivot);
  cam.set_tag(progress::kMainCameraTag);
  cam.add_component<Camera>().field_of_view = 62;
  cam.add_component<AudioListener>();

  // The direction arrow floats in front of the view and turns towards the current target.
  GameObject& arrow = e.create("Arrow", &pivot);
  arrow.set_local_position({0, 1.2f, 5});
  // The cone's tip lies along the arrow's forward axis, which the follower turns to the target.
  GameObject& tip = e.create("arrow_shape", &arrow);
  tip.set_local_euler_angles({90, 0, 0});
  auto& shape = tip.add_component<MeshRenderer>();
  shape.shape = MeshShape::cone;
  shape.size = {0.5f, 1.2f, 0.5f};
  shape.offset = {0, 0, 0};
  shape.color = {0.1f, 1, 0.3f, 1};
  shape.emission = 0.7f;
  arrow.add_component<LookAtFollower>();
  arrow.set_active(false);
  ctl.Arrow = &arrow;

  // The free camera, switched to and back with a key.
  GameObject& fly = e.create("FlyCam");
  fly.add_component<Camera>().field_of_view = 60;
  fly.add_component<FlyCam>();
  fly.add_component<AudioListener>();
  fly.set_active(false);
  auto& sw = rig.add_component<FlyCamSwitch>();
  sw.free_camera = &fly;
  sw.follow_camera = &cam;
  sw.play = &ctl;
}

void build_minimap(Engine& e, canvas_handler& ctl) {
  GameObject& map = e.create("minimap");
  e.create("minimap_view", &map);
  // The map's own canvas: a square on the left of the screen, clear of the steering buttons.
  GameObject& frame = ui_canvas(e, "minimap_canvas", 1);
  frame.set_parent(&map, false);
  auto* rect = frame.get_component<RectTransform>();
  rect->stretch = false;
  rect->anchor = {0, 0.5f};
  rect->offset = {130, 30};
  rect->size = {220, 220};
  GameObject& border = ui_panel(frame, "minimap_frame", full_screen(), {0, 0, 0, 0.25f});
  border.get_component<RectTransform>()->stretch = true;
  ctl.minimap = &map;
}

}  // namespace

void build_gameplay_scene(Engine& e) {
  const CityLayout layout = load_city_layout(assets_file("city.json"));
  const CityObjects city = build_city(e, layout);

  // Made before the play controller, so that the options take Esc and P first while open.
  GameObject& options = e.create("Options");
  GameObject& ctl_obj = e.create("canvas_handler");
  auto& ctl = ctl_obj.add_component<canvas_handler>();
  ctl_obj.add_component<HudShortcuts>();
  for (std::size_t i = 0; i < 10; ++i) {
    ctl.M_Assign_obj.push_back(city.zones[i]);
    ctl.mission_environment.push_back(city.environments[i]);
  }
  for (std::size_t i = 0; i < 3; ++i) {
    ctl.trackStartPoint[i] = city.track_starts[i];
    ctl.trackExitPoint[i] = city.track_exits[i];
  }
  ctl.Player_to_creat = car_templates();
  ctl.position_to_creat = &e.create("position_to_creat");
  ctl.MC_sound = make_clip("mission_complete", 2.0);
  ctl.MF_sound = make_clip("mission_failed", 2.0);
  ctl.MAssign_sound = make_clip("mission_assigned", 1.2);
  ctl.btn_click = make_clip("click", 0.12);
  ctl.beep = make_clip("beep", 0.2);
  GameObject& music = e.create("Music");
  auto& music_src = music.add_component<AudioSource>();
  music_src.clip = make_clip("city_music", 40);
  music_src.loop = true;
  music_src.category = AudioCategory::music;
  music_src.play_on_awake = true;
  ctl.Music = &music_src;

  build_camera(e, ctl);
  build_minimap(e, ctl);
  // Where the cars' tyres leave their marks and smoke (drawn by the renderer).
  e.create("skid_marks").add_component<SkidMarks>();
  // The fuel runs while the player is in the city.
  GameObject& fuel_obj = e.create("fuel");
  build_hud(e, ctl, ctl_obj, fuel_obj, options);
  build_missions(load_missions(assets_file("missions.json")), layout, city, ctl);
  build_race_cars(e, ctl, layout);
  build_world_bounds(e, layout, city).play = &ctl;
}

}  // namespace dravoline
