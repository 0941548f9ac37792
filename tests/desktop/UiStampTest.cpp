// The UI's stamp, which decides when the cached UI is drawn again: every change that shows must
// change it, and a frame in which nothing changed must not.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "UiElement.h"

#include "desktop/ScreenFit.h"
#include "desktop/UiInteraction.h"
#include "desktop/UiLayout.h"
#include "desktop/UiStamp.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PressArea.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace dravoline {
namespace {

// Lays out a small HUD, takes its stamp, does something, and takes the stamp again. One test
// expects equal stamps after an idle frame and after writing values that were already there. The
// parameterised test makes one change per case and expects a different stamp. Both go through the
// fixture's stamp(), which rebuilds the layout from the engine before hashing, so a change made to
// a component needs no other step to be seen. Each case gets a fixture of its own, so changes
// never add up.
TextureRef solid(std::uint8_t r) {
  auto t = std::make_shared<Texture>();
  t->width = 1;
  t->height = 1;
  // One RGBA pixel, so the four bytes match 1 × 1 × 4.
  t->rgba = {r, 0, 0, 255};
  return t;
}

// A HUD of each kind of thing the UI draws: a panel with a fill, a label, a button, a pedal and
// a banner picture, on a canvas.
class UiStampTest : public testing::Test {
 public:
  // Public because the Change lambdas reach these members from outside the class.
  Engine e;
  GameObject* canvas = nullptr;
  GameObject* panel = nullptr;
  Image* bar = nullptr;
  Text* label = nullptr;
  Button* button = nullptr;
  PressArea* pedal = nullptr;
  RawImage* banner = nullptr;
  // Must stay above interaction, which is constructed from it: members are initialised in the
  // order they are declared.
  UiLayout layout;
  UiInteraction interaction{layout};
  // Read anew at each stamp() call, so a case resizes the window by assigning to them.
  int width = 1280, height = 720;

  // Leaves the anchor at its default {0, 0}, which ui_element also uses as the pivot, so offsets
  // run from the parent's top left corner.
  GameObject& element(const std::string& name, GameObject& parent, Vec2 offset, Vec2 size) {
    return test::ui_element(e, name, parent, offset, size);
  }

  void SetUp() override {
    canvas = &e.create("Canvas");
    canvas->add_component<Canvas>();
    panel = &element("panel", *canvas, {0, 0}, {400, 100});
    panel->add_component<Image>().sprite = "panel";
    bar = &element("fuel_bar", *panel, {10, 10}, {300, 20}).add_component<Image>();
    bar->fill = ImageFill::horizontal;
    // The starting value matters to both tests: writing 0.5 again must keep the stamp, and 0.4
    // must change it.
    bar->set_fill_amount(0.5f);
    label = &element("label", *panel, {10, 40}, {300, 40}).add_component<Text>();
    label->text = "100";
    GameObject& b = element("button", *canvas, {500, 0}, {100, 60});
    b.add_component<Image>();
    button = &b.add_component<Button>();
    GameObject& p = element("pedal", *canvas, {700, 500}, {120, 120});
    p.add_component<Image>().color = {1, 1, 1, 0.3f};
    pedal = &p.add_component<PressArea>();
    banner = &element("banner", *canvas, {0, 600}, {640, 100}).add_component<RawImage>();
    // The replacement case uses solid(0), also 1×1, so the picture's size cannot be what tells the
    // two apart.
    banner->texture = solid(255);
  }

  // The layout is built first because ui_stamp reads it; without the rebuild, the second stamp
  // would be taken over the old layout.
  std::uint64_t stamp() {
    layout.build(e, ScreenFit::fit(width, height));
    return ui_stamp(layout, &interaction, width, height);
  }
};

TEST_F(UiStampTest, AStillFrameKeepsItsStamp) {
  const std::uint64_t first = stamp();
  // Time passes between the two stamps, so a stamp that took in the clock or a frame count would
  // fail here.
  e.frame(1.0 / 60);
  EXPECT_EQ(stamp(), first);
  label->text = "100";  // written again, unchanged
  bar->set_fill_amount(0.5f);
  EXPECT_EQ(stamp(), first);
}

// One visible change: make applies it to the fixture, and what names it in the failure message.
struct Change {
  const char* what;
  std::function<void(UiStampTest&)> make;
};

class UiStampChange : public UiStampTest, public testing::WithParamInterface<Change> {};

TEST_P(UiStampChange, ChangesTheStamp) {
  // Besides giving the value to compare with, this builds the layout before a case sends pointer
  // input to interaction.
  const std::uint64_t before = stamp();
  GetParam().make(*this);
  EXPECT_NE(stamp(), before) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    EveryChangeThatShows, UiStampChange,
    testing::Values(
        Change{"a text", [](UiStampTest& t) { t.label->text = "101"; }},
        Change{"a text's colour",
               [](UiStampTest& t) {
                 t.label->color = {1, 0, 0, 1};
               }},
        Change{"a text's reveal", [](UiStampTest& t) { t.label->visible_characters = 1; }},
        Change{"a text's size", [](UiStampTest& t) { t.label->font_size = 40; }},
        Change{"an image's fill", [](UiStampTest& t) { t.bar->set_fill_amount(0.4f); }},
        Change{"an image's colour",
               [](UiStampTest& t) {
                 t.bar->color = {0, 1, 0, 1};
               }},
        Change{"an image's sprite", [](UiStampTest& t) { t.bar->sprite = "star"; }},
        Change{"a rotation (a spinning wheel)", [](UiStampTest& t) { t.bar->set_rotation(15); }},
        Change{"a rect moved (an animated slide-in)",
               [](UiStampTest& t) {
                 // Only y changes, from 0 to 8. The bar and the label are children placed relative
                 // to the panel, so they shift with it.
                 t.panel->get_component<RectTransform>()->offset = {0, 8};
               }},
        Change{"a panel hidden", [](UiStampTest& t) { t.panel->set_active(false); }},
        Change{"a canvas switched off",
               [](UiStampTest& t) { t.canvas->get_component<Canvas>()->set_enabled(false); }},
        Change{"a panel shown",
               [](UiStampTest& t) {
                 // Shown by creating a new element after the first stamp, not by reactivating a
                 // hidden one.
                 t.element("notice", *t.canvas, {0, 0}, {10, 10}).add_component<Image>();
               }},
        Change{"a button made not interactable",
               [](UiStampTest& t) { t.button->interactable = false; }},
        Change{"a button hovered",
               [](UiStampTest& t) {
                 // The button's middle: 500 + 100 / 2 across and 0 + 60 / 2 down.
                 t.interaction.mouse_moved({550, 30});
               }},
        Change{"a button given the keys' focus",
               [](UiStampTest& t) { t.interaction.set_focus(t.button); }},
        Change{"a button pressed",
               [](UiStampTest& t) {
                 // No release follows, so the second stamp is taken with the pointer still down.
                 t.interaction.pointer_down(0, {550, 30});
               }},
        Change{"a pedal held", [](UiStampTest& t) { t.pedal->pressed = true; }},
        Change{"a picture replaced", [](UiStampTest& t) { t.banner->texture = solid(0); }},
        Change{"a picture's tint",
               [](UiStampTest& t) {
                 t.banner->color = {1, 1, 1, 0.5f};
               }},
        Change{"the window resized", [](UiStampTest& t) { t.width = 1024; }}));

}  // namespace
}  // namespace dravoline
