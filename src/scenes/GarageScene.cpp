#include "scenes/GarageScene.h"

#include <array>

#include "ads/AdmobManager.h"
#include "ads/AdmobTestCall.h"
#include "menu/MainMenu_handler.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/LensFlare.h"
#include "platform/core/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/MenuPanel.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/Text.h"
#include "progress/Tags.h"
#include "progress/Texts.h"
#include "scenes/AdSettings.h"
#include "scenes/CarFactory.h"
#include "scenes/CarLights.h"
#include "scenes/OptionsPanel.h"
#include "scenes/PromoContent.h"
#include "scenes/UiBuilder.h"

namespace dravoline {

namespace {

using namespace ui_colors;

// The developers' ad test panel: open from the start when the setting asks for it, and then F9
// hides and shows it. Without the setting a player's build never shows it.
class AdTestPanelToggle : public Component {
 public:
  GameObject* panel = nullptr;
  void start() override {
    enabled_ = engine().settings().get_bool("ads.test_panel");
    panel->set_active(enabled_);
  }
  void update() override {
    if (enabled_ && input().key_down("f9")) panel->set_active(!panel->active_self());
  }

 private:
  bool enabled_ = false;
};

void build_room(Engine& e) {
  GameObject& room = e.create("garage_room");
  auto add = [&](const char* name, MeshShape shape, Vec3 pos, Vec3 size, Vec4 color,
                 float emission = 0) {
    GameObject& o = e.create(name, &room);
    o.set_local_position(pos);
    auto& m = o.add_component<MeshRenderer>();
    m.shape = shape;
    m.size = size;
    m.color = color;
    m.emission = emission;
  };
  add("floor", MeshShape::plane, {0, 0, 0}, {40, 1, 40}, {0.22f, 0.23f, 0.26f, 1});
  add("wall_back", MeshShape::box, {0, 4, 12}, {40, 8, 0.4f}, {0.3f, 0.33f, 0.4f, 1});
  add("wall_left", MeshShape::box, {-14, 4, 0}, {0.4f, 8, 40}, {0.28f, 0.3f, 0.36f, 1});
  add("wall_right", MeshShape::box, {14, 4, 0}, {0.4f, 8, 40}, {0.28f, 0.3f, 0.36f, 1});
  add("wall_front", MeshShape::box, {0, 4, -14}, {40, 8, 0.4f}, {0.28f, 0.3f, 0.36f, 1});
  add("ceiling", MeshShape::box, {0, 8.2f, 0}, {40, 0.4f, 40}, {0.2f, 0.21f, 0.25f, 1});
  // Light strips round the walls above the cars: a thin cool-white tube in a dark channel, so it
  // reads as a fitting rather than a band of colour across the picture.
  struct Strip {
    const char* name;
    Vec3 pos;
    Vec3 channel;  // size
    Vec3 tube;
  };
  const Strip strips[] = {
      {"stripe_back", {0, 3.4f, 11.74f}, {27.2f, 0.2f, 0.12f}, {27, 0.07f, 0.06f}},
      {"stripe_left", {-13.74f, 3.4f, 0}, {0.12f, 0.2f, 23.2f}, {0.06f, 0.07f, 23}},
      {"stripe_right", {13.74f, 3.4f, 0}, {0.12f, 0.2f, 23.2f}, {0.06f, 0.07f, 23}},
  };
  for (const Strip& st : strips) {
    add((std::string(st.name) + "_channel").c_str(), MeshShape::box, st.pos, st.channel,
        {0.12f, 0.13f, 0.15f, 1});
    const Vec3 out = st.pos.z > 1   ? Vec3{0, 0, -0.04f}
                     : st.pos.x < 0 ? Vec3{0.04f, 0, 0}
                                    : Vec3{-0.04f, 0, 0};
    add(st.name, MeshShape::box, st.pos + out, st.tube, {0.8f, 0.9f, 1, 1}, 1);
  }
  for (int i = 0; i < 4; ++i)
    add(("ceiling_lamp" + std::to_string(i)).c_str(), MeshShape::box,
        {-6.0f + 4.0f * static_cast<float>(i), 7.8f, 2}, {2.5f, 0.1f, 0.6f}, {1, 1, 0.95f, 1}, 1);
}

}  // namespace

void build_garage_scene(Engine& e) {
  build_room(e);

  // The stand and the roster, all inactive until the controller shows the chosen car.
  GameObject& stand = e.create("vehicleRoot");
  auto& plate = stand.add_component<MeshRenderer>();
  plate.shape = MeshShape::cylinder;
  plate.size = {8, 0.2f, 8};
  plate.offset = {0, 0.1f, 0};
  plate.color = {0.12f, 0.12f, 0.14f, 1};
  std::vector<GameObject*> cars;
  for (int i = 0; i < kCarCount; ++i) {
    GameObject& car = e.create("cars" + std::to_string(i), &stand);
    car.set_local_position({0, 0.2f, 0});
    car.set_local_euler_angles({0, 150, 0});
    build_car_model(car, i);
    add_car_lights(car, i);
    car.set_active(false);
    cars.push_back(&car);
  }

  // Made before the menu's controller, so that the options take Esc first while open.
  GameObject& options = e.create("Options");
  // The camera rig: the controller's own object is what orbits the stand.
  GameObject& rig = e.create("MainMenu_handler");
  GameObject& cam = e.create("Main Camera", &rig);
  cam.set_tag(progress::kMainCameraTag);
  cam.set_local_position({0, 2.1f, -7.5f});
  cam.look_at({0, 0.9f, 0});
  cam.add_component<Camera>().field_of_view = 60;
  auto& source = rig.add_component<AudioSource>();
  auto& menu = rig.add_component<MainMenu_handler>();
  menu.source = &source;
  menu.button_sound = make_clip("click", 0.12);
  menu.vehicleRoot = &stand;
  menu.cars = cars;

  GameObject& music = e.create("Music");
  auto& music_src = music.add_component<AudioSource>();
  music_src.clip = make_clip("menu_music", 32);
  music_src.loop = true;
  music_src.category = AudioCategory::music;
  music_src.play_on_awake = true;
  music_src.volume = 0.6f;
  music_src.set_enabled(false);
  menu.Music = &music_src;

  GameObject& ads = e.create("AdmobManager");
  fill_ad_settings(ads.add_component<AdmobManager>(), e.settings());

  // The menu's panels.
  GameObject& canvas = ui_canvas(e, "Canvas");
  GameObject& main = ui_group(canvas, "MainMenu_Panel", full_screen());
  menu.MainMenu_Panel = &main;
  // The points in a card at the top left, rate and quit at the top right.
  GameObject& points =
      ui_panel(main, "top_bar", {{0, 0}, {130, 44}, {240, 76}}, {0.05f, 0.07f, 0.12f, 0.7f});
  ui_text(points, "drift_points_label", progress::text("common.drift_points"),
          {{0.5f, 0}, {0, 18}, {200, 28}}, 20, kAccent);
  menu.Cash_text = &ui_text(points, "Cash_text", "100", {{0.5f, 0}, {0, 52}, {200, 36}}, 32);
  ui_button(main, "Quit", progress::text("garage.quit_button"), {{1, 0}, {-50, 40}, {64, 56}}, rig,
            "Quit", kDanger);
  ui_button(main, "Rate_us", progress::text("garage.rate"), {{1, 0}, {-150, 40}, {110, 56}}, rig,
            "Rate_us");
  ui_button(main, "Options", progress::text("options.open"), {{1, 0}, {-290, 40}, {150, 56}},
            options, "open");
  ui_button(main, "Previous", progress::text("common.arrow_left"), {{0, 0.5f}, {70, 0}, {90, 120}},
            rig, "Previous");
  ui_button(main, "Next", progress::text("common.arrow_right"), {{1, 0.5f}, {-70, 0}, {90, 120}},
            rig, "Next");

  // Below the car: whether it is the chosen one, its price, and buy or select; PLAY in the
  // bottom-right corner and the video unlock in the bottom-left, clear of each other at 16:9
  // and further apart on any other shape. The bottom 115 pixels are the menu banner's
  // (90 window pixels on a screen taller than 720, at most 115 reference pixels on common shapes).
  menu.selected_badge = &ui_text(main, "selected_badge", progress::text("garage.your_car"),
                                 {{0.5f, 1}, {0, -255}, {300, 34}}, 26, {0.4f, 1, 0.5f, 1})
                             .object();
  menu.Price_text = &ui_text(main, "Price_text", progress::text("garage.price_free"),
                             {{0.5f, 1}, {0, -215}, {420, 44}}, 34, kAccent);
  // Both stand on the garage floor, not on a panel.
  menu.Price_text->outline = true;
  menu.selected_badge->get_component<Text>()->outline = true;
  GameObject& select = ui_button(main, "car_select_button", progress::text("garage.select"),
                                 {{0.5f, 1}, {0, -150}, {240, 70}}, rig, "Select_vehicle")
                           .object();
  menu.car_select_button = &select;
  GameObject& buy = ui_button(main, "buy_button", progress::text("garage.buy"),
                              {{0.5f, 1}, {0, -150}, {240, 70}}, rig, "Purchase_vehical", kAccent)
                        .object();
  menu.buy_button = &buy;
  // The video-unlock progress sits with the buy button: it is refreshed only while that is shown.
  GameObject& videos = ui_panel(buy, "video_unlock", {{0.5f, 0.5f}, {-430, -40}, {380, 150}});
  menu.VideosToWatch = &ui_text(videos, "VideosToWatch", "", {{0.5f, 0}, {0, 24}, {360, 30}}, 20);
  Image& bar_back = ui_image(videos, "videos_bar_back", "panel", {{0.5f, 0.5f}, {0, 0}, {320, 22}},
                             {0.2f, 0.2f, 0.25f, 1});
  // The fill lies on its groove and the count on the fill: one element, drawn in that order.
  Place whole{{0.5f, 0.5f}, {0, 0}, {320, 22}, {0.5f, 0.5f}, true};
  menu.VideosFillimg =
      &ui_image(bar_back.object(), "VideosFillimg", "panel", whole, {0.2f, 0.85f, 0.35f, 1});
  menu.VideosFillimg->fill = ImageFill::horizontal;
  menu.VideosWatched = &ui_text(menu.VideosFillimg->object(), "VideosWatched", "", whole, 18);
  ui_button(videos, "WatchVideoAd", progress::text("garage.watch_video"),
            {{0.5f, 1}, {0, -26}, {220, 40}}, rig, "WatchVideoAd");
  ui_button(main, "OnClick_Play", progress::text("garage.play"), {{1, 1}, {-150, -165}, {240, 100}},
            rig, "OnClick_Play", {0.1f, 0.7f, 0.3f, 1});
  // The notices pop up over the car, clear of the banner under the top bar.
  GameObject& not_enough = ui_panel(main, "not_enough_cash", {{0.5f, 0.5f}, {0, -80}, {520, 70}},
                                    {0.6f, 0.1f, 0.1f, 0.9f});
  ui_text(not_enough, "Text", progress::text("garage.not_enough_drift_points"),
          {{0.5f, 0.5f}, {0, 0}, {500, 60}}, 28);
  menu.not_enough_cash = &not_enough;
  GameObject& selected =
      ui_panel(main, "Selected_text", {{0.5f, 0.5f}, {0, 0}, {420, 70}}, {0.1f, 0.5f, 0.2f, 0.9f});
  ui_text(selected, "Text", progress::text("garage.car_selected"),
          {{0.5f, 0.5f}, {0, 0}, {400, 60}}, 28);
  menu.Selected_text = &selected;

  GameObject& quit = ui_panel(canvas, "Quit_panel", {{0.5f, 0.5f}, {0, 0}, {560, 300}});
  ui_text(quit, "Text", progress::text("common.leave_the_game"), {{0.5f, 0}, {0, 70}, {520, 60}},
          36);
  ui_button(quit, "Quit_Yes", progress::text("common.yes"), {{0.5f, 1}, {-120, -70}, {180, 70}},
            rig, "Quit_Yes", kDanger);
  ui_button(quit, "Quit", progress::text("common.no"), {{0.5f, 1}, {120, -70}, {180, 70}}, rig,
            "Quit");
  menu.Quit_panel = &quit;
  quit.add_component<ModalPanel>();
  // The arrows and Enter work in both: PLAY first, and "No" on the quit question.
  main.add_component<MenuPanel>().defaults = {main.find_child("OnClick_Play")};
  quit.add_component<MenuPanel>().defaults = {quit.find_child("Quit")};
  backscreen_views_below(quit);
  build_options_panel(canvas, options);
  // The first screen's banner, under the top bar.
  banner_view(main, "Vrel_Handler", {{0.5f, 0}, {0, 150}, {320, 100}}, 1, false);
  build_vrel_manager(e);
  // What the controller hides at its start is hidden in the scene too, so the first frame
  // already looks right.
  for (GameObject* hidden : {&main, &quit, &not_enough, &selected}) hidden->set_active(false);

  GameObject& advert = ui_panel(canvas, "loading_advert_panel", full_screen(), {0, 0, 0, 0.85f});
  ui_text(advert, "Text", progress::text("common.advertisement"), {{0.5f, 0.5f}, {0, 0}, {600, 60}},
          40);
  advert.set_active(false);
  menu.loading_advert_panel = &advert;

  GameObject& loading = ui_panel(canvas, "Laoding_panel", full_screen(), {0.02f, 0.03f, 0.06f, 1});
  ui_text(loading, "Text", progress::text("common.loading_the_city"),
          {{0.5f, 0.5f}, {0, 0}, {700, 60}}, 40);
  menu.Laoding_panel = &loading;
  loading.set_active(false);

  GameObject& splash = ui_panel(canvas, "startpanel", full_screen(), {0.02f, 0.03f, 0.08f, 1});
  ui_text(splash, "title", progress::text("garage.dravoline"), {{0.5f, 0.5f}, {0, -40}, {900, 120}},
          96, kAccent);
  ui_text(splash, "subtitle", progress::text("garage.police_drift_city"),
          {{0.5f, 0.5f}, {0, 50}, {700, 50}}, 34);
  menu.startpanel = &splash;

  // The developers' ad test panel, only with the ads.test_panel setting.
  GameObject& tester = ui_panel(canvas, "AdmobTestCall", {{0, 0.5f}, {170, 0}, {300, 560}});
  auto& test_call = tester.add_component<AdmobTestCall>();
  test_call.sceneToLoad = progress::kGamePlayScene;
  const std::array<const char*, 9> test_ops{
      "LoadInterstitial", "ShowInterstitial",       "LoadBanner",        "ShowBanner", "HideBanner",
      "DestroyBanner",    "LoadRewardedBasedVideo", "ShowRewardedVideo", "SceneLoad"};
  for (std::size_t i = 0; i < test_ops.size(); ++i)
    ui_button(tester, test_ops[i], test_ops[i],
              {{0.5f, 0}, {0, 40 + 58.0f * static_cast<float>(i)}, {270, 48}}, tester, test_ops[i]);
  GameObject& toggle = e.create("ad_test_toggle");
  toggle.add_component<AdTestPanelToggle>().panel = &tester;
}

}  // namespace dravoline
