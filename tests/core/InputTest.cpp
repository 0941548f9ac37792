// Input as components see it during a frame.

#include <gmock/gmock.h>

#include "support/EngineFixture.h"

namespace dravoline::test {
namespace {

using ::testing::ElementsAre;

// Samples the input once per update, so that each vector holds one entry per frame and a test can
// compare whole frame sequences. Tests change the engine's input between steps, and the next
// update sees the change. A key press lasts as "down" for a single frame, whereas held keys,
// touches and axes keep their state until they are set again.
struct Reader : Component {
  std::vector<bool> down, held;
  std::vector<int> touches;
  std::vector<float> dx, horizontal;
  void update() override {
    down.push_back(input().key_down("g"));
    held.push_back(input().key_held("g"));
    touches.push_back(input().touch_count());
    // The touch list may be empty, so its first entry is read only when there is one; a frame
    // without touches records 0.
    dx.push_back(input().touch_count() ? input().touches()[0].delta.x : 0);
    horizontal.push_back(input().axis("Horizontal"));
  }
};

class InputTest : public EngineFixture {
 protected:
  InputTest() : reader(make("Reader").add_component<Reader>()) {}
  Reader& reader;
};

TEST_F(InputTest, KeyIsDownForOneFrameAndHeldUntilReleased) {
  engine.input().press_key("g");
  step(3);
  engine.input().release_key("g");
  step();
  EXPECT_THAT(reader.down, ElementsAre(true, false, false, false));
  EXPECT_THAT(reader.held, ElementsAre(true, true, true, false));
  EXPECT_FALSE(engine.input().key_down("g"));
}

TEST_F(InputTest, TouchesAndAxesStayAsSetUntilChanged) {
  engine.input().set_touches({Touch{0, TouchPhase::moved, {640, 360}, {12, 0}}});
  engine.input().set_axis("Horizontal", -0.5f);
  step(2);
  engine.input().set_touches({Touch{0, TouchPhase::stationary, {652, 360}, {0, 0}},
                              Touch{1, TouchPhase::began, {100, 100}, {0, 0}}});
  step();
  engine.input().set_touches({});
  engine.input().set_axis("Horizontal", 0);
  step();
  EXPECT_THAT(reader.touches, ElementsAre(1, 1, 2, 0));
  EXPECT_THAT(reader.dx, ElementsAre(12, 12, 0, 0));
  EXPECT_THAT(reader.horizontal, ElementsAre(-0.5f, -0.5f, -0.5f, 0));
  // An axis that was never set reads as 0 rather than failing.
  EXPECT_EQ(engine.input().axis("Nobody set this"), 0);
}

TEST_F(InputTest, EscapeIsTheBackKey) {
  struct Back : Component {
    int presses = 0;
    void update() override { presses += input().back_key_down(); }
  };
  auto& back = make("Back").add_component<Back>();
  step();
  // Press and release both come before the next frame, yet that frame must still see the press.
  // The further frames show that it is counted once.
  engine.input().press_key("escape");
  engine.input().release_key("escape");
  step(3);
  EXPECT_EQ(back.presses, 1);
}

}  // namespace
}  // namespace dravoline::test
