// The user-interface model: fills, buttons, text animation and animators.

#include <gmock/gmock.h>

#include <array>

#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextAnimation.h"
#include "support/EngineFixture.h"

namespace dravoline::test {
namespace {

using UiTest = EngineFixture;

TEST_F(UiTest, ImageFillIsClampedToZeroToOne) {
  auto& img = make("Bar").add_component<Image>();
  // The rows take a value inside the range, one below it, one above it and the upper bound: -0.5
  // must read back as 0 and 1.5 as 1, while 0.25 and 1.0 come back unchanged.
  for (auto [in, out] : {std::pair{0.25f, 0.25f}, {-0.5f, 0.0f}, {1.5f, 1.0f}, {1.0f, 1.0f}}) {
    img.set_fill_amount(in);
    EXPECT_FLOAT_EQ(img.fill_amount(), out) << in;
  }
}

struct Target : Component {
  int plays = 0;
  void Play() { ++plays; }
  std::span<const Operation> operations() const override {
    // The array is static because the returned span does not own its elements; with an ordinary
    // local array it would point at dead storage.
    static constexpr std::array ops{op<&Target::Play>("Play")};
    return ops;
  }
};

TEST_F(UiTest, ButtonCallsTheNamedOperationOnlyWhenItCanBeClicked) {
  GameObject& target = make("MainMenu_handler");
  auto& t = target.add_component<Target>();
  GameObject& canvas = make("Canvas");
  // The button is a child of the canvas, so switching the canvas off later blocks the click
  // without touching the button's own flags.
  GameObject& obj = make("OnClick_Play", &canvas);
  auto& button = obj.add_component<Button>();
  button.bind(target, "Play");
  int handled = 0;
  button.handlers.push_back([&] { ++handled; });

  EXPECT_TRUE(button.click());
  EXPECT_EQ(t.plays, 1);
  EXPECT_EQ(handled, 1);

  // Each obstacle is set alone and undone before the next, so every refusal has one cause. The
  // counters, read after all three, must still be 1.
  button.interactable = false;
  EXPECT_FALSE(button.click());
  button.interactable = true;
  canvas.set_active(false);
  EXPECT_FALSE(button.click());
  canvas.set_active(true);
  button.set_enabled(false);
  EXPECT_FALSE(button.click());
  EXPECT_EQ(t.plays, 1);
  EXPECT_EQ(handled, 1);

  // The target may be inactive: the call goes through, as the scene wired it.
  button.set_enabled(true);
  target.set_active(false);
  EXPECT_TRUE(button.click());
  EXPECT_EQ(t.plays, 2);
}

TEST_F(UiTest, ButtonBoundToAMissingOperationSaysSoInTheLog) {
  GameObject& target = make("Target");
  target.add_component<Target>();
  auto& button = make("Broken").add_component<Button>();
  button.bind(target, "Nope");
  // The click itself is accepted although the name matches nothing; the failure shows only in the
  // log.
  EXPECT_TRUE(button.click());
  EXPECT_TRUE(logged("Button Broken: Target has no operation Nope"));
}

TEST_F(UiTest, TextAnimationRevealsAfterItsDelayAndResetHides) {
  GameObject& o = make("Message");
  auto& text = o.add_component<Text>();
  auto& anim = o.add_component<TextAnimation>();
  anim.characters_per_second = 10;
  anim.set_text("HELLO WORLD");  // 11 characters
  EXPECT_EQ(text.text, "HELLO WORLD");
  EXPECT_EQ(text.visible_characters, 0);

  anim.play(0.5);
  // At 10 characters a second after a 0.5 s delay, 0.85 s is 3.5 characters in, so 3 show. The
  // samples fall halfway between characters to keep frame rounding from tipping a count, and -1 is
  // what a finished reveal leaves.
  const std::pair<double, int> seen[] = {{0.25, 0}, {0.65, 1}, {0.85, 3}, {1.15, 6}, {2.0, -1}};
  double t = 0;
  for (auto [at, visible] : seen) {
    step_seconds(at - t);
    t = at;
    EXPECT_EQ(text.visible_characters, visible) << "at " << at << " s";
  }
  EXPECT_FALSE(anim.playing());

  anim.play();
  // A quarter of a second reveals only part of the text, so the reset interrupts a running
  // animation.
  step_seconds(0.25);
  EXPECT_TRUE(anim.playing());
  anim.reset();
  EXPECT_EQ(text.visible_characters, 0);
  // Two seconds exceed the 1.1 s that a full reveal takes, so an animation that survived the reset
  // would show here.
  step_seconds(2);
  EXPECT_EQ(text.visible_characters, 0);
  EXPECT_FALSE(anim.playing());
}

TEST_F(UiTest, AnimatorRestartsItsStateFromTheBeginning) {
  auto& anim = make("Pulse").add_component<Animator>();
  anim.states = {{"Idle", 1.0, false}, {"Pulse", 2.0, true}};
  // Fields are set after creation here, so choose the state by hand.
  anim.play("Idle");
  step_seconds(0.5);
  EXPECT_NEAR(anim.normalized_time(), 0.5, 0.02);
  step_seconds(1);
  EXPECT_DOUBLE_EQ(anim.normalized_time(), 1.0);  // a one-off state stops at its end

  anim.restart();
  EXPECT_EQ(anim.current_state(), "Idle");
  EXPECT_EQ(anim.normalized_time(), 0);
  anim.play("Pulse");
  // 2.5 s into a 2 s loop is 1.25 rounds, which leaves 0.25.
  step_seconds(2.5);
  EXPECT_NEAR(anim.normalized_time(), 0.25, 0.02);  // a looping state wraps
}

TEST_F(UiTest, AnimatorBuiltInABatchStartsInItsFirstState) {
  engine.begin_batch();
  auto& anim = make("Pulse").add_component<Animator>();
  // The states are filled in while the batch is open, so they are in place when it ends and no
  // play() is needed.
  anim.states = {{"Glow", 1.0, true}};
  engine.end_batch();
  EXPECT_EQ(anim.current_state(), "Glow");
}

}  // namespace
}  // namespace dravoline::test
