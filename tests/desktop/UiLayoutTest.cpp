/*
 * Checks the desktop UI from window size to button press: how a window maps onto the reference
 * screen, which rects a tree of objects yields, and which button or pad lies under a point. Tests
 * build objects in an Engine, lay them out with UiLayout under a ScreenFit, then query the layout
 * or send pointer events to a UiInteraction that refers to it. After the tree changes, the layout
 * has to be built again, and pads get their pressed state when update_press_areas runs. The same
 * fixture serves the minimap's placement and the search for an opaque cover.
 */
#include <gtest/gtest.h>

#include "UiElement.h"

#include "desktop/MinimapPlacement.h"
#include "desktop/ScreenFit.h"
#include "desktop/UiInteraction.h"
#include "desktop/UiLayout.h"
#include "desktop/UiRenderer.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PressArea.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace dravoline {
namespace {

// One window size with the fit expected for it; scale is window pixels per reference unit, and fit
// and letterbox share it.
struct FitCase {
  int w, h;
  float scale, width, height;  // the reference screen the window shows
  // Window pixels left before the centred 1280×720 picture; an axis with nothing to spare has 0.
  float letterbox_x, letterbox_y;
};

class ScreenFitTest : public testing::TestWithParam<FitCase> {};

TEST_P(ScreenFitTest, TheReferenceScreenIsTheWindowScaledSo1280x720Fits) {
  const FitCase c = GetParam();
  const ScreenFit f = ScreenFit::fit(c.w, c.h);
  EXPECT_FLOAT_EQ(f.scale, c.scale);
  EXPECT_FLOAT_EQ(f.width, c.width);
  EXPECT_FLOAT_EQ(f.height, c.height);
  // The spare axis grows, so the reference screen never drops below 1280×720. The margin allows
  // for float rounding, as with 2560 / 1.5.
  EXPECT_GE(f.width, 1280 - 1e-3f);
  EXPECT_GE(f.height, 720 - 1e-3f);
  // The reference screen's far corner is the window's.
  const Vec2 corner = f.to_window(Vec2(f.width, f.height));
  EXPECT_NEAR(corner.x, static_cast<float>(c.w), 1e-3f);
  EXPECT_NEAR(corner.y, static_cast<float>(c.h), 1e-3f);
  // to_reference must undo to_window. The two coordinates differ, so swapped axes would show.
  const Vec2 back = f.to_reference(f.to_window(Vec2(100, 200)));
  EXPECT_NEAR(back.x, 100, 1e-3);
  EXPECT_NEAR(back.y, 200, 1e-3);

  // The letterbox keeps 1280×720, centred.
  const ScreenFit l = ScreenFit::letterbox(c.w, c.h);
  EXPECT_FLOAT_EQ(l.scale, c.scale);
  EXPECT_FLOAT_EQ(l.x, c.letterbox_x);
  EXPECT_FLOAT_EQ(l.y, c.letterbox_y);
  // At 2560×1080 this corner lands at (320 + 1280 × 1.5, 1080) = (2240, 1080), inside the window
  // with 320 left over on the right.
  const Vec2 l_corner = l.to_window(Vec2(1280, 720));
  EXPECT_LE(l_corner.x, static_cast<float>(c.w) + 1e-3f);
  EXPECT_LE(l_corner.y, static_cast<float>(c.h) + 1e-3f);
}

// The scale is the smaller of w / 1280 and h / 720. For 640×480 that is min(0.5, 0.667) = 0.5, so
// the reference screen is 1280×960 and the letterbox leaves (480 - 360) / 2 = 60 above. 2560×1080
// is the wide case: the scale is 1.5, and the spare room is at the sides.
INSTANTIATE_TEST_SUITE_P(Windows, ScreenFitTest,
                         testing::Values(FitCase{1280, 720, 1, 1280, 720, 0, 0},
                                         FitCase{640, 480, 0.5f, 1280, 960, 0, 60},
                                         FitCase{800, 600, 0.625f, 1280, 960, 0, 75},
                                         FitCase{2560, 1080, 1.5f, 2560 / 1.5f, 720, 320, 0},
                                         FitCase{1920, 1080, 1.5f, 1280, 720, 0, 0}));

// Builds small UI trees for the tests. Offsets and sizes are in reference units, which equal
// window pixels at the default 1280×720, so most tests can use the same numbers for rects and
// pointers.
class UiFixture : public testing::Test {
 protected:
  Engine e;

  GameObject& canvas(const std::string& name, int sort_order) {
    GameObject& c = e.create(name);
    c.add_component<Canvas>().sort_order = sort_order;
    return c;
  }
  GameObject& element(const std::string& name, GameObject& parent, Vec2 offset, Vec2 size) {
    return test::ui_element(e, name, parent, offset, size);
  }
  // The handler keeps the pointer to the caller's counter, so the counter must outlive any click
  // sent to the button.
  Button& button(const std::string& name, GameObject& parent, Vec2 offset, Vec2 size, int* clicks) {
    GameObject& o = element(name, parent, offset, size);
    o.add_component<Image>().sprite = "panel";
    auto& b = o.add_component<Button>();
    b.handlers.push_back([clicks] { ++*clicks; });
    return b;
  }
  // The image is faint but not fully transparent.
  PressArea& pad(const std::string& name, GameObject& parent, Vec2 offset, Vec2 size) {
    GameObject& o = element(name, parent, offset, size);
    o.add_component<Image>().color = {1, 1, 1, 0.2f};
    return o.add_component<PressArea>();
  }
  // Lays out the tree as it stands at the call, so objects and their settings must be in place
  // first.
  UiLayout layout(int w = 1280, int h = 720) {
    UiLayout l;
    l.build(e, ScreenFit::fit(w, h));
    return l;
  }
};

TEST_F(UiFixture, RectsFollowTheFitToTheWindow) {
  GameObject& c = canvas("Canvas", 0);
  GameObject& panel = element("panel", c, {100, 50}, {200, 100});
  panel.add_component<Image>();
  GameObject& label = e.create("label", &panel);  // no rect of its own: takes its parent's
  label.add_component<Text>().text = "hi";

  // Anchored to the bottom-right corner, it stays in that corner on any window shape.
  GameObject& corner = element("corner", c, {-10, -10}, {40, 20});
  // The helper left anchor and pivot at the top left. With both at {1, 1} the offset runs from the
  // parent's bottom right corner to the element's own, so -10 means 10 units inwards.
  auto* crt = corner.get_component<RectTransform>();
  crt->anchor = {1, 1};
  crt->pivot = {1, 1};
  corner.add_component<Image>();

  const UiLayout l = layout(640, 480);  // scale 0.5; the reference screen is 1280×960
  // Stops here on a wrong count, since the items are indexed below.
  ASSERT_EQ(l.items().size(), 3u);
  // The panel and its label share one rect: {100, 50, 200, 100} at scale 0.5 is {50, 25, 100, 50}.
  for (std::size_t i = 0; i < 2; ++i) {
    const UiItem& it = l.items()[i];
    EXPECT_FLOAT_EQ(it.rect.x, 50);
    EXPECT_FLOAT_EQ(it.rect.y, 25);
    EXPECT_FLOAT_EQ(it.rect.w, 100);
    EXPECT_FLOAT_EQ(it.rect.h, 50);
  }
  EXPECT_EQ(l.items()[0].kind, UiItem::Kind::image);
  EXPECT_EQ(l.items()[1].kind, UiItem::Kind::text);
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1280, 720}, std::pair{2560, 1080}}) {
    const UiLayout at = layout(w, h);
    // The corner element was added to the canvas after the panel, so it follows the panel and the
    // panel's label.
    const Rect r = at.items()[2].rect;
    // The gap to the window's edge scales as well: at 640×480 the right edge is at 640 - 10 × 0.5
    // = 635.
    const float s = ScreenFit::fit(w, h).scale;
    EXPECT_NEAR(r.x + r.w, static_cast<float>(w) - 10 * s, 1e-3f) << w << "x" << h;
    EXPECT_NEAR(r.y + r.h, static_cast<float>(h) - 10 * s, 1e-3f) << w << "x" << h;
  }
}

TEST_F(UiFixture, DrawsCanvasesBySortOrderAndSkipsWhatIsHidden) {
  // Created first but with the higher sort order, so creation order alone would put its image in
  // the wrong place.
  GameObject& top = canvas("Top", 5);
  element("top_img", top, {0, 0}, {10, 10}).add_component<Image>();
  GameObject& bottom = canvas("Bottom", -1);
  element("bottom_img", bottom, {0, 0}, {10, 10}).add_component<Image>();
  GameObject& hidden = element("hidden", bottom, {0, 0}, {10, 10});
  hidden.add_component<Image>();
  // Three ways to be left out: an inactive object, a disabled image, and an image whose nearest
  // canvas is disabled although its own object and image are on.
  hidden.set_active(false);
  GameObject& off = element("off", bottom, {0, 0}, {10, 10});
  off.add_component<Image>().set_enabled(false);
  GameObject& nested = element("nested", bottom, {0, 0}, {10, 10});
  nested.add_component<Canvas>().set_enabled(false);
  element("in_nested", nested, {0, 0}, {10, 10}).add_component<Image>();

  const UiLayout l = layout();
  ASSERT_EQ(l.items().size(), 2u);
  EXPECT_EQ(l.items()[0].object->name(), "bottom_img");
  EXPECT_EQ(l.items()[1].object->name(), "top_img");
}

// The rects overlap in a chain: under spans 0 to 200 on both axes, over 100 to 300, high 250 to
// 350. At 150 the later sibling wins over the earlier one, and at 275 the canvas with the higher
// sort order wins.
TEST_F(UiFixture, TopMostButtonWins) {
  int under = 0, over = 0, high = 0;
  GameObject& c = canvas("Canvas", 0);
  button("under", c, {0, 0}, {200, 200}, &under);
  button("over", c, {100, 100}, {200, 200}, &over);
  GameObject& later = canvas("Later", 1);  // created later but also drawn later: on top
  button("high", later, {250, 250}, {100, 100}, &high);

  const UiLayout l = layout();
  // Turns a miss into "none" so that hits and misses compare alike.
  auto name_at = [&](float x, float y) {
    Button* b = l.button_at({x, y});
    return b ? b->object().name() : std::string("none");
  };
  EXPECT_EQ(name_at(50, 50), "under");
  EXPECT_EQ(name_at(150, 150), "over");
  EXPECT_EQ(name_at(275, 275), "high");
  EXPECT_EQ(name_at(600, 600), "none");
}

TEST_F(UiFixture, APanelOverAButtonBlocksItAndAButtonsLabelDoesNot) {
  int clicks = 0;
  GameObject& c = canvas("Canvas", 0);
  Button& b = button("b", c, {0, 0}, {200, 200}, &clicks);
  GameObject& icon = element("icon", b.object(), {10, 10}, {50, 50});
  icon.add_component<Image>();
  // Half transparent, yet it still blocks: it spans x 100 to 300 and so hides the button's right
  // half from the pointer.
  element("cover", c, {100, 0}, {200, 200}).add_component<Image>().color = {0, 0, 0, 0.5f};
  element("invisible", c, {0, 150}, {50, 50}).add_component<Image>().color = {0, 0, 0, 0};

  const UiLayout l = layout();
  EXPECT_EQ(l.button_at({20, 20}), &b);        // on the button's own image child
  EXPECT_EQ(l.button_at({150, 50}), nullptr);  // under the cover
  EXPECT_EQ(l.button_at({20, 170}), &b);       // an invisible image does not block
}

// A click is settled on release: the button under the pointer must be the one that was pressed.
// Sliding from a to b therefore clicks neither, while moving within a still counts.
TEST_F(UiFixture, AClickNeedsTheSameButtonUnderTheReleasingPointer) {
  int a_clicks = 0, b_clicks = 0;
  GameObject& c = canvas("Canvas", 0);
  Button& a = button("a", c, {0, 0}, {100, 100}, &a_clicks);
  button("b", c, {200, 0}, {100, 100}, &b_clicks);
  UiLayout l = layout();
  // Refers to the layout rather than copying it, so the layout is declared first and must outlive
  // it.
  UiInteraction ui(l);

  EXPECT_TRUE(ui.pointer_down(0, {50, 50}));
  EXPECT_EQ(ui.state(&a), UiInteraction::State::pressed);
  ui.pointer_up(0, {250, 50});  // slid off onto b
  EXPECT_EQ(a_clicks + b_clicks, 0);

  EXPECT_TRUE(ui.pointer_down(0, {50, 50}));
  ui.pointer_up(0, {60, 60});
  EXPECT_EQ(a_clicks, 1);
  // Releasing over the button does not leave it hovered; that takes the mouse_moved below.
  EXPECT_EQ(ui.state(&a), UiInteraction::State::normal);

  ui.mouse_moved({50, 50});
  EXPECT_EQ(ui.state(&a), UiInteraction::State::hovered);
  EXPECT_FALSE(ui.pointer_down(1, {600, 600}));  // nothing there: not the UI's
}

TEST_F(UiFixture, ANonInteractableButtonTakesThePointerButIsNotClicked) {
  int clicks = 0;
  GameObject& c = canvas("Canvas", 0);
  button("b", c, {0, 0}, {100, 100}, &clicks).interactable = false;
  UiLayout l = layout();
  UiInteraction ui(l);
  // True means the UI took the pointer, so a press on a disabled button does not fall through to
  // the game.
  EXPECT_TRUE(ui.pointer_down(0, {50, 50}));
  ui.pointer_up(0, {50, 50});
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiFixture, MinimapGoesIntoItsCanvasChildsRect) {
  GameObject& map = e.create("minimap");
  // A child without a canvas comes first, so the holder cannot be found just by taking the first
  // child.
  e.create("camera", &map);
  GameObject& holder = e.create("holder", &map);
  auto& canvas_c = holder.add_component<Canvas>();
  auto& rt = holder.add_component<RectTransform>();
  rt.anchor = {0, 1};
  rt.pivot = {0, 1};
  rt.offset = {20, -20};
  rt.size = {200, 200};
  // Scale 0.5, so the holder's 200 units become 100 pixels and its offset of 20 becomes 10 from
  // the left and bottom edges.
  const ScreenFit fit = ScreenFit::fit(640, 360);

  auto r = minimap_rect(e, fit);
  ASSERT_TRUE(r);
  EXPECT_FLOAT_EQ(r->x, 10);
  EXPECT_FLOAT_EQ(r->y, 360 - 10 - 100);
  EXPECT_FLOAT_EQ(r->w, 100);

  rt.stretch = true;  // no placement: the corner
  r = minimap_rect(e, fit);
  ASSERT_TRUE(r);
  EXPECT_FLOAT_EQ(r->x, kDefaultMinimapRect.x * 0.5f);

  canvas_c.set_enabled(false);
  EXPECT_FALSE(minimap_rect(e, fit));
  // Switched back on so that the inactive map is the only reason for the next empty result.
  canvas_c.set_enabled(true);
  map.set_active(false);
  EXPECT_FALSE(minimap_rect(e, fit));
}

// A pointer that goes down on a pad stays tracked until it is released, even while it is over
// nothing. A pad is pressed while at least one tracked pointer is over it with nothing in front.
TEST_F(UiFixture, APadIsHeldByThePointersThatWentDownOnPadsWhileTheyAreOverIt) {
  GameObject& c = canvas("Canvas", 0);
  PressArea& left = pad("left", c, {0, 0}, {100, 100});
  PressArea& right = pad("right", c, {200, 0}, {100, 100});
  element("cover", c, {0, 50}, {300, 50}).add_component<Image>();  // over the pads' lower halves
  UiLayout l = layout();
  UiInteraction ui(l);

  EXPECT_FALSE(ui.pointer_down(7, {150, 20}));  // between the pads: a touch of the game's
  EXPECT_FALSE(ui.pointer_down(8, {50, 70}));   // on the cover
  EXPECT_TRUE(ui.pointer_down(3, {50, 20}));
  // Pointer events only record positions; this call writes them into the pads' pressed flags.
  ui.update_press_areas(e);
  EXPECT_TRUE(left.pressed);
  EXPECT_FALSE(right.pressed);

  ui.pointer_moved(3, {250, 20});  // the finger slides onto the other pad
  ui.update_press_areas(e);
  EXPECT_FALSE(left.pressed);
  EXPECT_TRUE(right.pressed);
  ui.pointer_moved(3, {150, 20});
  ui.update_press_areas(e);
  EXPECT_FALSE(right.pressed);
  ui.pointer_moved(3, {250, 70});  // under the cover
  ui.update_press_areas(e);
  EXPECT_FALSE(right.pressed);

  EXPECT_TRUE(ui.pointer_down(PointerTarget::kMouse, {20, 20}));
  // The finger comes back from under the cover without a new press, and two pointers now hold two
  // pads at once.
  ui.pointer_moved(3, {250, 20});
  ui.update_press_areas(e);
  EXPECT_TRUE(left.pressed);
  EXPECT_TRUE(right.pressed);
  ui.pointer_up(3, {250, 20});
  ui.update_press_areas(e);
  EXPECT_TRUE(left.pressed);
  EXPECT_FALSE(right.pressed);
  ui.pointer_up(PointerTarget::kMouse, {20, 20});
  ui.update_press_areas(e);
  EXPECT_FALSE(left.pressed);
  // Pointers 7 and 8 were never released, but they were refused when they went down, so they do
  // not keep the pads busy.
  EXPECT_FALSE(ui.press_areas_busy());
}

TEST_F(UiFixture, AHeldPadThatLeavesTheScreenIsLetGo) {
  GameObject& c = canvas("Canvas", 0);
  GameObject& controls = element("controls", c, {0, 0}, {1280, 720});
  PressArea& throttle = pad("throttle", controls, {0, 0}, {100, 100});
  UiLayout l = layout();
  UiInteraction ui(l);
  ASSERT_TRUE(ui.pointer_down(0, {50, 50}));
  ui.update_press_areas(e);
  ASSERT_TRUE(throttle.pressed);

  controls.set_active(false);  // the pause panel hides the driving controls
  // Built in place, because ui refers to this same object.
  l.build(e, ScreenFit::fit(1280, 720));
  ui.update_press_areas(e);
  EXPECT_FALSE(throttle.pressed);

  controls.set_active(true);  // still held, and back on screen
  l.build(e, ScreenFit::fit(1280, 720));
  // No new pointer event was sent: the interaction still remembers pointer 0 at (50, 50).
  ui.update_press_areas(e);
  EXPECT_TRUE(throttle.pressed);
}

struct CoverCase {
  const char* sprite;
  Vec4 color;
  Vec2 offset, size;
  bool covers;
};

// UiFixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class OpaqueCover : public UiFixture, public testing::WithParamInterface<CoverCase> {};

TEST_P(OpaqueCover, OnlyAnOpaqueRectOrPanelOverTheWholeWindowHidesTheScene) {
  const CoverCase& k = GetParam();
  GameObject& c = canvas("Canvas", 0);
  auto& img = element("cover", c, k.offset, k.size).add_component<Image>();
  img.sprite = k.sprite;
  img.color = k.color;
  // A small element in front must not stop the search from finding the cover behind it.
  element("label", c, {100, 100}, {50, 50}).add_component<Image>().color = {1, 0, 0,
                                                                            1};  // on top, small
  const auto cover = UiRenderer::opaque_cover(layout(), 1280, 720);
  EXPECT_EQ(cover.has_value(), k.covers);
  if (cover) {
    EXPECT_EQ(*cover, k.color);
  }
}

// The second rect overhangs, from -10 to 1290 across and -10 to 730 down. The others fail for one
// reason each: alpha below 1, a start at y = 1 that leaves the top row bare, and a sprite that is
// not a plain rect or panel.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpaqueCover,
    testing::Values(CoverCase{"panel", {0, 0, 0.1f, 1}, {0, 0}, {1280, 720}, true},
                    CoverCase{"", {1, 1, 1, 1}, {-10, -10}, {1300, 740}, true},
                    CoverCase{"panel", {0, 0, 0, 0.85f}, {0, 0}, {1280, 720}, false},
                    CoverCase{"panel", {0, 0, 0, 1}, {0, 1}, {1280, 720}, false},
                    CoverCase{"star", {0, 0, 0, 1}, {0, 0}, {1280, 720}, false}));

}  // namespace
}  // namespace dravoline
