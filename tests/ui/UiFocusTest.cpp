// Menus by keys: which button the arrows move the focus to, and what Enter presses.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/MenuPanel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFocus.h"
#include "support/EngineFixture.h"

namespace dravoline::test {
namespace {

// Counts the presses of every button bound to it, by the button's name.
struct Presses : Component {
  std::map<std::string, int> count;
};

class UiFocusTest : public EngineFixture {
 protected:
  UiFocus& focus = engine.add_system<UiFocus>(engine);
  GameObject& target = make("target");
  Presses& presses = target.add_component<Presses>();

  GameObject& canvas(int sort_order = 0) {
    GameObject& c = make("Canvas");
    c.add_component<Canvas>().sort_order = sort_order;
    return c;
  }
  GameObject& menu(GameObject& parent, const std::string& name) {
    GameObject& m = make(name, &parent);
    m.add_component<RectTransform>().stretch = true;
    m.add_component<MenuPanel>();
    return m;
  }
  // A 100×60 button centred on (x, y) of the reference screen.
  GameObject& button(GameObject& parent, const std::string& name, float x, float y) {
    GameObject& o = make(name, &parent);
    auto& rt = o.add_component<RectTransform>();
    rt.anchor = {0, 0};
    rt.offset = {x, y};
    rt.size = {100, 60};
    o.add_component<Button>().handlers.push_back([this, name] { ++presses.count[name]; });
    return o;
  }
  std::string focused() {
    Button* b = focus.focused();
    return b ? b->object().name() : "none";
  }
  void key(const std::string& name) {
    engine.input().press_key(name);
    engine.input().release_key(name);
    step();
  }
};

// The rule alone: only buttons beyond the focused one's centre, those within 45° first, then the
// least distance along the way plus twice the distance across; at the edge the focus stays.
TEST_F(UiFocusTest, TheArrowsGoToTheNearestButtonThatWayAndStopAtTheEdge) {
  GameObject& m = menu(canvas(), "menu");
  //   A     B     C
  //   D     E     F
  //                G      (a little right of F)
  const std::array<std::pair<const char*, Vec2>, 7> grid{{{"A", {100, 100}},
                                                          {"B", {300, 100}},
                                                          {"C", {500, 100}},
                                                          {"D", {100, 300}},
                                                          {"E", {300, 300}},
                                                          {"F", {500, 300}},
                                                          {"G", {540, 500}}}};
  for (const auto& [name, at] : grid) button(m, name, at.x, at.y);
  step();
  const auto& candidates = focus.candidates();
  ASSERT_EQ(candidates.size(), grid.size());
  const auto index = [&](const std::string& name) {
    for (std::size_t i = 0; i < candidates.size(); ++i)
      if (candidates[i].button->object().name() == name) return i;
    return candidates.size();
  };
  using D = UiFocus::Direction;
  struct Case {
    const char* from;
    D d;
    const char* to;
  };
  for (const Case& c : {Case{"E", D::up, "B"}, Case{"E", D::left, "D"}, Case{"E", D::right, "F"},
                        Case{"D", D::right, "E"},  // the next in the row, not the far one
                        Case{"C", D::down, "F"},   // straight below before the one further off
                        Case{"F", D::down, "G"}, Case{"G", D::up, "F"},
                        Case{"E", D::down, "G"},  // off the line, but the only one below
                        Case{"G", D::left, "E"},  // within 45°, before F just up to the left
                        Case{"A", D::up, "A"}, Case{"A", D::left, "A"},  // edges: no wrapping
                        Case{"G", D::down, "G"}, Case{"G", D::right, "G"}, Case{"B", D::up, "B"}}) {
    const std::size_t to = UiFocus::nearest(candidates, index(c.from), c.d);
    ASSERT_LT(to, candidates.size());
    EXPECT_EQ(candidates[to].button->object().name(), c.to)
        << c.from << " " << static_cast<int>(c.d);
  }
}

TEST_F(UiFocusTest, OnlyTheTopMenuPanelsShownButtonsTakeTheFocus) {
  // Made first, drawn last: the canvases' sort order decides which panel is on top.
  GameObject& top = canvas(1);
  GameObject& quit = menu(top, "quit");
  button(quit, "Yes", 200, 200);
  button(quit, "No", 400, 200);
  quit.get_component<MenuPanel>()->defaults = {quit.find_child("No")};
  top.set_active(false);
  GameObject& hud = canvas();
  button(hud, "pedal", 300, 600);  // the driving display: no menu
  GameObject& pause = menu(hud, "pause");
  button(pause, "Resume", 300, 200);
  GameObject& hidden = button(pause, "hidden", 300, 300);
  hidden.set_active(false);
  GameObject& locked = button(pause, "locked", 300, 350);
  locked.get_component<Button>()->interactable = false;
  button(pause, "Garage", 300, 400);
  pause.get_component<MenuPanel>()->defaults = {pause.find_child("Resume")};
  pause.set_active(false);
  step();
  EXPECT_EQ(focused(), "none");
  key("return");
  key("down");
  EXPECT_TRUE(presses.count.empty()) << "no menu up: the keys are the car's";

  pause.set_active(true);
  step();
  EXPECT_EQ(focused(), "Resume");
  EXPECT_FALSE(focus.shown());
  key("down");  // past the hidden and the locked button
  EXPECT_EQ(focused(), "Garage");
  EXPECT_TRUE(focus.shown());
  key("down");
  EXPECT_EQ(focused(), "Garage");

  // A panel over it: only its buttons, starting on its default.
  top.set_active(true);
  step();
  EXPECT_EQ(focused(), "No");
  key("up");
  key("down");
  EXPECT_EQ(focused(), "No");
  key("left");
  EXPECT_EQ(focused(), "Yes");
  key("return");
  EXPECT_EQ(presses.count["Yes"], 1);
  EXPECT_EQ(presses.count["Garage"], 0);

  // Gone again: the panel under it comes back on its default.
  top.set_active(false);
  step();
  EXPECT_EQ(focused(), "Resume");
  key("return");
  EXPECT_EQ(presses.count["Resume"], 1);
}

TEST_F(UiFocusTest, ADefaultShownLaterTakesTheFocusUntilThePlayerMovesIt) {
  GameObject& panel = menu(canvas(), "mission");
  GameObject& wait = make("wait_group", &panel);
  button(wait, "Abort", 500, 300);
  GameObject& start = make("start_group", &panel);
  button(start, "Go", 300, 300);
  start.set_active(false);
  panel.get_component<MenuPanel>()->defaults = {panel.find_child("start_group/Go")};
  step();
  EXPECT_EQ(focused(), "Abort");
  start.set_active(true);
  step();
  EXPECT_EQ(focused(), "Go");
  key("right");
  EXPECT_EQ(focused(), "Abort");
  start.set_active(false);
  step();
  start.set_active(true);
  step();
  EXPECT_EQ(focused(), "Abort") << "moved by the player: it stays";

  // The focused button freed: the focus falls back, and nothing dangles.
  engine.destroy(*panel.find_child("wait_group/Abort"));
  step();
  EXPECT_EQ(focused(), "Go");
}

TEST_F(UiFocusTest, APictureOverTheWholeMenuTakesTheKeysFromIt) {
  GameObject& c = canvas();
  GameObject& result = menu(c, "result");
  result.get_component<RectTransform>()->stretch = false;  // 100×100 in the middle
  button(result, "Continue", 50, 50);
  GameObject& veil = make("ad_break", &c);
  veil.add_component<RectTransform>().stretch = true;
  veil.add_component<Image>().color = {0, 0, 0, 0.85f};
  step();
  EXPECT_EQ(focused(), "none");
  key("return");
  EXPECT_EQ(presses.count["Continue"], 0);
  veil.set_active(false);
  step();
  key("return");
  EXPECT_EQ(presses.count["Continue"], 1);
}

TEST_F(UiFocusTest, EnterTheKeypadsEnterAndGamepadAPressTheFocusedButton) {
  GameObject& panel = menu(canvas(), "result");
  button(panel, "Continue", 300, 300);
  step();
  for (auto [name, presses_it] : {std::pair{"return", true},
                                  {"enter", true},
                                  {"gamepad a", true},
                                  {"space", false},
                                  {"escape", false}}) {
    const int before = presses.count["Continue"];
    key(name);
    EXPECT_EQ(presses.count["Continue"] - before, presses_it ? 1 : 0) << name;
  }
}

}  // namespace
}  // namespace dravoline::test
