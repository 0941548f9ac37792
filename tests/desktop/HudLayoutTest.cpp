// The garage and the city laid out at the window shapes players have, from the layout's own rects:
// no two controls of a layer overlap, every button is wholly on screen, the texts that stand on
// the world are outlined, and only the top modal panel takes pointers.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "desktop/LayoutCheck.h"
#include "desktop/ScreenFit.h"
#include "desktop/UiLayout.h"
#include "gameplay/canvas_handler.h"
#include "platform/ads_sdk/AdNetworkSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PressArea.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CustomizationPanel.h"
#include "support/GameFixture.h"

namespace dravoline {
namespace {

using test::GameFixture;

const std::vector<std::pair<int, int>> kWindows = {
    {800, 600}, {1024, 768}, {1280, 720}, {1920, 1080}, {2560, 1080}, {3440, 1440}, {1280, 800}};

LayoutReport report(GameFixture& fx, int w, int h, UiLayout* out = nullptr) {
  UiLayout layout;
  layout.build(fx.engine(), ScreenFit::fit(w, h));
  std::vector<LayoutControl> banners;
  if (auto* net = ads_sdk::AdNetworkSystem::of(fx.engine()))
    for (const auto& b : net->visible_banners(w, h))
      banners.push_back({"banner",
                         "hud",
                         {static_cast<float>(b.rect.x), static_cast<float>(b.rect.y),
                          static_cast<float>(b.rect.width), static_cast<float>(b.rect.height)},
                         true});
  LayoutReport r = check_layout(layout, w, h, banners);
  if (out) *out = layout;
  return r;
}

std::string describe(const LayoutReport& r) {
  std::string s = std::to_string(r.width) + "x" + std::to_string(r.height) + ":";
  for (const auto& [a, b] : r.overlaps) s += "\n  " + a + " overlaps " + b;
  for (const auto& o : r.outside) s += "\n  " + o + " leaves the window";
  return s;
}

void expect_clear(GameFixture& fx, const std::string& state) {
  for (auto [w, h] : kWindows) {
    const LayoutReport r = report(fx, w, h);
    EXPECT_TRUE(r.overlaps.empty() && r.outside.empty()) << state << " " << describe(r);
    EXPECT_GT(r.controls.size(), 10u) << state;
  }
}

GameObject& find(GameFixture& fx, const std::string& path) {
  GameObject* o = nullptr;
  for (GameObject* c : fx.engine().all_objects())
    if (c->path_ends_with(path)) o = c;
  EXPECT_NE(o, nullptr) << path;
  return *o;
}

TEST(HudLayout, TheGarageControlsNeverOverlapAndStayOnScreen) {
  GameFixture fx;
  ASSERT_EQ(fx.run("set-pref DriftCount int 100\nwait 7.5\n"), ScenarioRunner::kPassed) << fx.err();
  expect_clear(fx, "car 0");
  // A locked car with its video unlock, and both notices up at once.
  ASSERT_EQ(fx.run("set-pref DriftCount int 100\nwait 7.5\npress Next\npress Next\npress Next\n"
                   "press Next\npress Next\npress buy_button\npress Previous\npress Previous\n"
                   "press car_select_button\npress Next\npress Next\npress buy_button\n"
                   "expect active video_unlock\nexpect active not_enough_cash\n"
                   "expect active Selected_text\n"),
            ScenarioRunner::kPassed)
      << fx.err();
  expect_clear(fx, "car 5");
}

TEST(HudLayout, TheDrivingDisplayNeverOverlapsWithEverythingAMissionShowsOn) {
  GameFixture fx({}, "GamePlay");
  fx.start();
  fx.seconds(2.5);
  canvas_handler& play = *canvas_handler::instance;
  for (GameObject* o :
       {play.DistanceTextObj, play.MAxDistanceTextObj, play.Timer_text_obj, play.bar,
        play.InstructionTextObj, play.ExittrackBtn, &play.driftXText->object()})
    o->set_active(true);
  for (GameObject* d : {play.DistanceTextObj, play.MAxDistanceTextObj, play.Timer_text_obj})
    d->child(0)->get_component<Text>()->text = "1000";
  play.InstructionTextObj->get_component<Text>()->text = "Follow the suspect, keep close";
  play.driftText->text = "450";
  play.CurrentCoinAdd->text = "+45";
  expect_clear(fx, "city in a mission");

  // The tuning panel opens clear of the pedals and the handbrake.
  find(fx, "CustomizationPanel").get_component<CustomizationPanel>()->open();
  for (auto [w, h] : kWindows) {
    UiLayout layout;
    const LayoutReport r = report(fx, w, h, &layout);
    EXPECT_TRUE(r.overlaps.empty()) << describe(r);
    Rect panel{};
    for (const LayoutControl& c : r.controls)
      if (c.path == "Canvas/customization_panel") panel = c.rect;
    ASSERT_GT(panel.w, 0) << w << "x" << h;
    for (PressArea* pad : layout.press_areas())
      for (const LayoutControl& c : r.controls)
        if (c.path == pad->object().path()) {
          const bool apart = c.rect.x >= panel.x + panel.w || c.rect.x + c.rect.w <= panel.x ||
                             c.rect.y >= panel.y + panel.h || c.rect.y + c.rect.h <= panel.y;
          EXPECT_TRUE(apart) << c.path << " under the tuning panel at " << w << "x" << h;
        }
  }
  find(fx, "CustomizationPanel").get_component<CustomizationPanel>()->close();

  // The panels' own controls keep apart too.
  play.Pause_Resume();
  expect_clear(fx, "pause panel");
  play.Quit();
  expect_clear(fx, "quit over pause");
}

// The options panel's two pages, with the longest message the keys page shows, in the garage and
// over the pause panel.
TEST(HudLayout, TheOptionsPagesNeverOverlap) {
  for (const char* scene : {"Garage", "GamePlay"}) {
    GameFixture fx({}, scene);
    const std::string open = std::string(scene) == "Garage"
                                 ? "wait 7.5\npress MainMenu_Panel/Options\n"
                                 : "wait 3\npress Canvas/GamePlay/Pause_Resume\n"
                                   "press Pause_Panel/Options\n";
    ASSERT_EQ(fx.run(open + "expect active Options_Panel\n"), ScenarioRunner::kPassed) << fx.err();
    expect_clear(fx, std::string(scene) + " options");
    ASSERT_EQ(fx.run(open + "press show_keys\npress bind_free_camera\n"), ScenarioRunner::kPassed)
        << fx.err();
    find(fx, "keys_page/key_message").get_component<Text>()->text =
        "Right shift is already used for free camera";
    expect_clear(fx, std::string(scene) + " keys");
  }
}

TEST(HudLayout, TextsThatStandOnTheWorldAreOutlined) {
  GameFixture fx({}, "GamePlay");
  fx.start();
  fx.seconds(2.5);
  canvas_handler::instance->driftText->text = "450";
  UiLayout layout;
  layout.build(fx.engine(), ScreenFit::fit(1280, 720));
  int checked = 0;
  for (const UiItem& it : layout.items()) {
    if (it.kind != UiItem::Kind::text || it.text->text.empty()) continue;
    // On a panel or a button, the panel is its backing.
    bool backed = false;
    for (const GameObject* p = it.object->parent(); p && !backed; p = p->parent())
      if (const Image* img = p->get_component<Image>(); img && img->sprite == "panel")
        backed = true;
    if (backed) continue;
    EXPECT_TRUE(it.text->outline) << it.object->path();
    ++checked;
  }
  EXPECT_GE(checked, 5);  // the speed, its unit, the drift amount, the drift total and its label
}

TEST(HudLayout, OnlyTheTopPanelTakesPointersAndTheOnesUnderItAreDimmed) {
  GameFixture fx({}, "GamePlay");
  ASSERT_EQ(fx.run("wait 2.5\npress Pause_Resume\npress Pause_Panel/Quit\n"
                   "expect active Quit_Panel\nexpect active Pause_Panel\n"),
            ScenarioRunner::kPassed)
      << fx.err();
  UiLayout layout;
  layout.build(fx.engine(), ScreenFit::fit(1280, 720));
  auto centre = [&](const std::string& path) {
    for (const UiItem& it : layout.items())
      if (it.object->path() == path)
        return Vec2{it.rect.x + it.rect.w / 2, it.rect.y + it.rect.h / 2};
    ADD_FAILURE() << path;
    return Vec2{};
  };
  // The pause panel's quit button lies outside the quit panel, in plain sight (under the quit
  // panel's banner views, which are the quit panel's own).
  const Button* at_pause_quit = layout.button_at(centre("Canvas/Pause_Panel/Quit"));
  EXPECT_NE(at_pause_quit, find(fx, "Pause_Panel/Quit").get_component<Button>());
  if (at_pause_quit) {
    EXPECT_EQ(at_pause_quit->object().path().rfind("Canvas/Quit_Panel/", 0), 0u);
  }
  EXPECT_EQ(layout.button_at(centre("Canvas/Quit_Panel/Quit_Yes")),
            find(fx, "Quit_Panel/Quit_Yes").get_component<Button>());
  for (const UiItem& it : layout.items()) {
    const bool under = it.object->path().rfind("Canvas/Pause_Panel", 0) == 0;
    EXPECT_EQ(it.dimmed, under) << it.object->path();
  }
  // With the quit panel gone the pause panel is the top one again.
  ASSERT_EQ(fx.run("wait 2.5\npress Pause_Resume\n"), ScenarioRunner::kPassed);
  layout.build(fx.engine(), ScreenFit::fit(1280, 720));
  EXPECT_EQ(layout.button_at(centre("Canvas/Pause_Panel/Quit")),
            find(fx, "Pause_Panel/Quit").get_component<Button>());
}

TEST(HudLayout, ABannerWithoutAPictureTakesNoPointer) {
  // No feed: the menu's banner view never gets a picture.
  GameFixture fx({"promo.feed_url=http://127.0.0.1:1/ad/1.json",
                  "promo.backscreen_feed_url=http://127.0.0.1:1/ad/1.json"});
  ASSERT_EQ(fx.run("wait 7.5\n"), ScenarioRunner::kPassed) << fx.err();
  const GameObject& view = find(fx, "MainMenu_Panel/Vrel_Handler");
  UiLayout layout;
  const LayoutReport r = report(fx, 1280, 720, &layout);
  bool laid_out = false;
  for (const UiItem& it : layout.items()) {
    if (it.object != &view) continue;
    laid_out = true;
    const Vec2 centre{it.rect.x + it.rect.w / 2, it.rect.y + it.rect.h / 2};
    EXPECT_NE(layout.button_at(centre), view.get_component<Button>());
  }
  EXPECT_TRUE(laid_out);
  for (const LayoutControl& c : r.controls) {
    if (c.path == view.path()) {
      EXPECT_FALSE(c.pressable);
    }
  }
}

}  // namespace
}  // namespace dravoline
