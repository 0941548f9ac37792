/*
 * Feeds hand-built SDL events into an InputMapper and checks what comes out on its two sides: the
 * key, axis and touch state in Input, and the pointer calls on a fake UI. A pointer is offered to
 * the UI when it goes down; if the UI takes it, its moves and its release go there too, otherwise
 * it becomes a touch. Key states are readable straight after handle(), while axes and touches are
 * read after begin_frame(). Input::end_frame() clears the one-frame key presses, so a test that
 * checks for a fresh press calls it between steps.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "desktop/InputMapper.h"
#include "desktop/PointerTarget.h"

namespace dravoline {
namespace {

// A UI with one button covering x < 100.
class FakeUi : public PointerTarget {
 public:
  // Returning true claims the pointer for the UI, and only claimed ones are recorded. In the 1000
  // pixel wide test window a finger at 0.05 lands on x = 50 and is claimed, while one at 0.5 lands
  // on 500 and is left to become a touch.
  bool pointer_down(int pointer, Vec2 at) override {
    if (at.x >= 100) return false;
    downs.push_back(pointer);
    return true;
  }
  // Records without looking at the position, so the lists show exactly which releases and moves
  // the mapper chose to send, including those that have left the button.
  void pointer_up(int pointer, Vec2) override { ups.push_back(pointer); }
  void pointer_moved(int pointer, Vec2 at) override { moves.push_back({pointer, at}); }
  void mouse_moved(Vec2 at) override { mouse = at; }
  std::vector<int> downs, ups;
  std::vector<std::pair<int, Vec2>> moves;
  Vec2 mouse{0, 0};
};

SDL_Event key(SDL_Keycode k, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = k;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// Positions and deltas are fractions of the window with y growing downwards, as SDL reports touch
// fingers; mouse events carry whole pixels instead.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, float dx = 0, float dy = 0) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.dx = dx;
  e.tfinger.dy = dy;
  return e;
}

SDL_Event mouse_button(bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event mouse_motion(int x, int y, int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  return e;
}

// Holds a mapper wired to a real Input and the fake UI. The member order matters: the mapper is
// built from the other two, so they are declared before it.
class InputMapperTest : public testing::Test {
 protected:
  Input input;
  FakeUi ui;
  InputMapper mapper{input, &ui};

  // Finger fractions are scaled by this size, so every expected pixel position in these tests
  // depends on 1000 by 500.
  void SetUp() override { mapper.set_window_size(1000, 500); }
  // Steps to the next frame. The old frame's key presses are cleared before the new one begins, so
  // a key still down afterwards reads as held but not as newly pressed.
  void frame() {
    input.end_frame();
    mapper.begin_frame();
  }
};

// The keys pressed together and the two axis values they should add up to, each from -1 to 1.
struct AxisCase {
  std::vector<SDL_Keycode> held;
  float vertical, horizontal;
};

class KeyboardAxes : public InputMapperTest, public testing::WithParamInterface<AxisCase> {};

TEST_P(KeyboardAxes, DriveFromLettersOrArrows) {
  for (SDL_Keycode k : GetParam().held) mapper.handle(key(k, true));
  mapper.begin_frame();
  EXPECT_FLOAT_EQ(input.axis("Vertical"), GetParam().vertical);
  EXPECT_FLOAT_EQ(input.axis("Horizontal"), GetParam().horizontal);
}

// Opposite keys cancel, so A with the right arrow gives 0, and two keys for the same direction do
// not add up: W with the up arrow stays at 1, not 2.
INSTANTIATE_TEST_SUITE_P(Keys, KeyboardAxes,
                         testing::Values(AxisCase{{SDLK_w}, 1, 0}, AxisCase{{SDLK_UP}, 1, 0},
                                         AxisCase{{SDLK_s}, -1, 0},
                                         AxisCase{{SDLK_DOWN, SDLK_LEFT}, -1, -1},
                                         AxisCase{{SDLK_d}, 0, 1},
                                         AxisCase{{SDLK_a, SDLK_RIGHT}, 0, 0},
                                         AxisCase{{SDLK_w, SDLK_UP}, 1, 0}, AxisCase{{}, 0, 0}));

TEST_F(InputMapperTest, KeysArriveByNameForOneFrameDownAndWhileHeld) {
  mapper.handle(key(SDLK_SPACE, true));
  mapper.handle(key(SDLK_ESCAPE, true));
  mapper.handle(key(SDLK_g, true));
  mapper.handle(key(SDLK_g, false));  // a tap inside one frame still counts as down
  mapper.begin_frame();
  EXPECT_TRUE(input.key_down("space"));
  EXPECT_TRUE(input.key_held("space"));
  EXPECT_TRUE(input.back_key_down());
  EXPECT_TRUE(input.key_down("g"));
  EXPECT_FALSE(input.key_held("g"));
  frame();
  mapper.handle(key(SDLK_SPACE, true, true));  // auto-repeat is not a new press
  EXPECT_FALSE(input.key_down("space"));
  EXPECT_TRUE(input.key_held("space"));
  // A release takes effect at once; no begin_frame() is needed before the key stops reading as
  // held.
  mapper.handle(key(SDLK_SPACE, false));
  EXPECT_FALSE(input.key_held("space"));
}

TEST_F(InputMapperTest, F11AsksForFullscreen) {
  EXPECT_EQ(mapper.handle(key(SDLK_F11, true)), InputMapper::Action::toggle_fullscreen);
  EXPECT_EQ(mapper.handle(key(SDLK_r, true)), InputMapper::Action::none);
}

TEST_F(InputMapperTest, ControllerTriggersStickAndButtons) {
  // One event is reused for the three controls, and the mapper has to remember each control's last
  // value: a right trigger at full (1) less a left trigger at half (0.5) gives the vertical 0.5.
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
  e.caxis.value = 32767;
  mapper.handle(e);
  e.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERLEFT;
  e.caxis.value = 16384;
  mapper.handle(e);
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  // The negative end of the range is one step longer than the positive one, yet the axis must come
  // out as -1 and not slightly beyond it.
  e.caxis.value = -32768;
  mapper.handle(e);
  mapper.begin_frame();
  EXPECT_NEAR(input.axis("Vertical"), 0.5f, 0.01f);
  EXPECT_FLOAT_EQ(input.axis("Horizontal"), -1);

  e.caxis.value = 3000;  // inside the dead zone
  mapper.handle(e);
  mapper.begin_frame();
  EXPECT_FLOAT_EQ(input.axis("Horizontal"), 0);

  SDL_Event b{};
  b.type = SDL_CONTROLLERBUTTONDOWN;
  for (auto [button, name] : {std::pair{SDL_CONTROLLER_BUTTON_A, "space"},
                              {SDL_CONTROLLER_BUTTON_B, "escape"},
                              {SDL_CONTROLLER_BUTTON_BACK, "escape"},
                              {SDL_CONTROLLER_BUTTON_START, "p"},
                              {SDL_CONTROLLER_BUTTON_DPAD_UP, "up"},
                              {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "down"},
                              {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "left"},
                              {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "right"}}) {
    // No button is released in this loop. B and Back share the name "escape", so Back must count
    // as a new press even though B is still down.
    b.cbutton.button = static_cast<Uint8>(button);
    mapper.handle(b);
    EXPECT_TRUE(input.key_down(name)) << name;
    input.end_frame();
  }
}

TEST_F(InputMapperTest, MenuKeysFromTheKeypadAndTheGamepad) {
  mapper.handle(key(SDLK_KP_ENTER, true));
  EXPECT_TRUE(input.key_down("enter"));
  input.end_frame();

  // A is the handbrake and the menus' press at once; Space is only the handbrake.
  SDL_Event b{};
  b.type = SDL_CONTROLLERBUTTONDOWN;
  b.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  mapper.handle(b);
  EXPECT_TRUE(input.key_down("gamepad a"));
  EXPECT_TRUE(input.key_held("space"));
  b.type = SDL_CONTROLLERBUTTONUP;
  mapper.handle(b);
  EXPECT_FALSE(input.key_held("gamepad a"));
  input.end_frame();
  mapper.handle(key(SDLK_SPACE, true));
  EXPECT_FALSE(input.key_down("gamepad a"));
  input.end_frame();

  // The left stick pushed well over is an arrow for the menus, once until it comes back.
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  // One stick position and what the menus should see after it. The steps build on each other, so
  // their order matters.
  struct Step {
    Sint16 value;
    const char* down;  // the name that goes down, or null
    bool up_held, down_held;
  };
  // Pushing to -25000 presses "up" once. Easing back to -15000 and pushing on to -30000 keeps it
  // held without a second press, and only at -5000 is it let go. Positive values are "down", as
  // SDL's stick y grows downwards.
  for (const Step& s : {Step{-25000, "up", true, false}, Step{-15000, nullptr, true, false},
                        Step{-30000, nullptr, true, false}, Step{-5000, nullptr, false, false},
                        Step{26000, "down", false, true}, Step{0, nullptr, false, false}}) {
    e.caxis.value = s.value;
    mapper.handle(e);
    for (const char* name : {"up", "down"})
      EXPECT_EQ(input.key_down(name), s.down && std::string(s.down) == name)
          << s.value << " " << name;
    EXPECT_EQ(input.key_held("up"), s.up_held) << s.value;
    EXPECT_EQ(input.key_held("down"), s.down_held) << s.value;
    // Clears this step's press; otherwise the "up" of the first step would still read as down in
    // the second.
    input.end_frame();
  }
}

TEST_F(InputMapperTest, MouseMotionMovesTheMouseAxesForOneFrame) {
  // The motions within a frame are summed, 30 + 10 = 40 across, while the UI is simply left with
  // the latest position.
  mapper.handle(mouse_motion(500, 200, 30, -10));
  mapper.handle(mouse_motion(510, 200, 10, 0));
  mapper.begin_frame();
  EXPECT_FLOAT_EQ(input.axis("Mouse X"), 40 * InputMapper::kMouseAxisScale);
  EXPECT_FLOAT_EQ(input.axis("Mouse Y"), 10 * InputMapper::kMouseAxisScale);  // up is positive
  EXPECT_EQ(ui.mouse, Vec2(510, 200));
  // A frame without motion brings the axis back to 0 rather than keeping the last value.
  mapper.begin_frame();
  EXPECT_FLOAT_EQ(input.axis("Mouse X"), 0);
}

TEST_F(InputMapperTest, AFingerGoesThroughItsPhasesFromTheBottomLeft) {
  // SDL's finger id 7 comes out as touch id 0. The height is flipped: 0.2 of 500 is 100 from the
  // top, hence 400 from the bottom.
  mapper.handle(finger(SDL_FINGERDOWN, 7, 0.5f, 0.2f));
  mapper.begin_frame();
  ASSERT_EQ(input.touch_count(), 1);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::began);
  EXPECT_EQ(input.touches()[0].id, 0);
  EXPECT_EQ(input.touches()[0].position, Vec2(500, 400));  // y up

  mapper.handle(finger(SDL_FINGERMOTION, 7, 0.52f, 0.2f, 0.02f, 0.0f));
  mapper.begin_frame();
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::moved);
  // A delta of 0.02 of the 1000 pixel width is 20 pixels.
  EXPECT_NEAR(input.touches()[0].delta.x, 20, 1e-3);

  mapper.begin_frame();
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::stationary);
  EXPECT_EQ(input.touches()[0].delta, Vec2(0, 0));

  mapper.handle(finger(SDL_FINGERUP, 7, 0.52f, 0.2f));
  mapper.begin_frame();
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::ended);
  // An ended touch is reported for one frame and then removed.
  mapper.begin_frame();
  EXPECT_EQ(input.touch_count(), 0);
}

TEST_F(InputMapperTest, ATapWithinOneFrameBeginsAndThenEnds) {
  mapper.handle(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
  mapper.handle(finger(SDL_FINGERUP, 1, 0.5f, 0.5f));
  mapper.begin_frame();
  ASSERT_EQ(input.touch_count(), 1);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::began);
  // The release came before the first frame was read, so it is held back: the game sees the touch
  // begin in one frame and end in the next, and never misses a quick tap.
  mapper.begin_frame();
  ASSERT_EQ(input.touch_count(), 1);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::ended);
}

TEST_F(InputMapperTest, TheMouseDraggedWithTheLeftButtonIsOneTouch) {
  mapper.handle(mouse_button(true, 600, 100));
  mapper.handle(mouse_motion(640, 100, 40, 0));
  mapper.begin_frame();
  ASSERT_EQ(input.touch_count(), 1);
  // Motion in the same frame as the press does not replace the began phase.
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::began);
  mapper.handle(mouse_motion(660, 100, 20, 0));
  mapper.begin_frame();
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::moved);
  // Only the second motion counts here, from 640 to 660; the 40 pixels of the first belong to the
  // frame before.
  EXPECT_FLOAT_EQ(input.touches()[0].delta.x, 20);
  mapper.handle(mouse_button(false, 660, 100));
  mapper.begin_frame();
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::ended);
}

TEST_F(InputMapperTest, PointersOnTheUiAreNotTouches) {
  mapper.handle(mouse_button(true, 50, 50));              // on the button
  mapper.handle(finger(SDL_FINGERDOWN, 3, 0.05f, 0.5f));  // on the button
  mapper.handle(finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f));   // beside it
  mapper.begin_frame();
  EXPECT_EQ(ui.downs, (std::vector<int>{PointerTarget::kMouse, 3}));
  ASSERT_EQ(input.touch_count(), 1);
  mapper.handle(mouse_motion(60, 50, 10, 0));
  mapper.handle(mouse_button(false, 60, 50));
  mapper.handle(finger(SDL_FINGERUP, 3, 0.05f, 0.5f));
  EXPECT_EQ(ui.ups, (std::vector<int>{PointerTarget::kMouse, 3}));
  mapper.begin_frame();
  // The one touch left is finger 4; the releases of the two pointers the UI held do not disturb
  // it.
  ASSERT_EQ(input.touch_count(), 1);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::stationary);
}

TEST_F(InputMapperTest, LosingFocusLetsGoOfEverything) {
  mapper.handle(key(SDLK_w, true));
  mapper.handle(mouse_button(true, 50, 50));
  mapper.handle(finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f));
  mapper.begin_frame();
  mapper.release_all();
  mapper.begin_frame();
  EXPECT_FLOAT_EQ(input.axis("Vertical"), 0);
  EXPECT_FALSE(input.key_held("w"));
  // Finger 4 was never the UI's, so the UI hears only of the mouse. The finger's touch ends
  // through its normal phase instead of vanishing.
  EXPECT_EQ(ui.ups, (std::vector<int>{PointerTarget::kMouse}));
  ASSERT_EQ(input.touch_count(), 1);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::ended);
}

TEST_F(InputMapperTest, PointersOnTheUiReportTheirMovesToIt) {
  mapper.handle(finger(SDL_FINGERDOWN, 3, 0.05f, 0.5f));  // on the button
  // Moves from x = 50 to 300, well off the button. Ownership was settled when the finger went
  // down, so the move still goes to the UI.
  mapper.handle(finger(SDL_FINGERMOTION, 3, 0.3f, 0.4f, 0.25f, -0.1f));
  mapper.handle(mouse_button(true, 50, 50));
  mapper.handle(mouse_motion(70, 60, 20, 10));
  mapper.begin_frame();
  ASSERT_EQ(ui.moves.size(), 2u);
  EXPECT_EQ(ui.moves[0].first, 3);
  EXPECT_FLOAT_EQ(ui.moves[0].second.x, 300);  // window pixels, y down
  EXPECT_FLOAT_EQ(ui.moves[0].second.y, 200);
  EXPECT_EQ(ui.moves[1].first, PointerTarget::kMouse);
  EXPECT_FLOAT_EQ(ui.moves[1].second.x, 70);
  EXPECT_EQ(input.touch_count(), 0);  // still the UI's, wherever they go
}

TEST_F(InputMapperTest, ReleasingThePointersKeepsTheKeys) {
  mapper.handle(key(SDLK_w, true));
  mapper.handle(mouse_button(true, 50, 50));
  mapper.handle(finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f));
  mapper.begin_frame();
  mapper.release_pointers();
  mapper.begin_frame();
  EXPECT_FLOAT_EQ(input.axis("Vertical"), 1);
  EXPECT_EQ(ui.ups, (std::vector<int>{PointerTarget::kMouse}));
  ASSERT_EQ(input.touch_count(), 1);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::ended);
  mapper.handle(mouse_button(false, 50, 50));  // the button's own release finds nothing held
  EXPECT_EQ(ui.ups.size(), 1u);
}

// The player's bindings: a rebound key goes into the game as its action's logical name (the
// driving axes too), the old key does nothing, and a key pressed while the options wait for one
// goes to the bindings, not to the game; F11's action toggles the window wherever it is bound.
TEST(InputMapperBindings, ReboundKeysReachTheGameUnderTheirActionsNames) {
  Input input;
  KeyBindings kb;
  // There is no UI here; the null pointer target is enough for a test that sends only keys.
  InputMapper mapper{input, nullptr, &kb};
  ASSERT_EQ(kb.bind("throttle", "i"), "");
  ASSERT_EQ(kb.bind("pause", "f2"), "");
  ASSERT_EQ(kb.bind("fullscreen", "f10"), "");
  mapper.handle(key(SDLK_i, true));
  mapper.handle(key(SDLK_w, true));
  mapper.handle(key(SDLK_F2, true));
  mapper.begin_frame();
  EXPECT_FLOAT_EQ(input.axis("Vertical"), 1);
  EXPECT_TRUE(input.key_down("w"));
  EXPECT_TRUE(input.key_down("p"));
  EXPECT_FALSE(input.key_down("f2"));
  mapper.handle(key(SDLK_i, false));
  input.end_frame();
  mapper.begin_frame();
  EXPECT_FLOAT_EQ(input.axis("Vertical"), 0) << "W is no longer the throttle";
  EXPECT_EQ(mapper.handle(key(SDLK_F10, true)), InputMapper::Action::toggle_fullscreen);
  EXPECT_EQ(mapper.handle(key(SDLK_F11, true)), InputMapper::Action::none);

  // A binding changed while a key is held lets go of the name it went in as.
  mapper.handle(key(SDLK_h, true));
  ASSERT_EQ(kb.bind("siren", "j"), "");
  // The release has to follow the name the key went in under, not the current binding; looked up
  // afresh, H would no longer lead to the siren and "h" would stay held.
  mapper.handle(key(SDLK_h, false));
  EXPECT_FALSE(input.key_held("h"));

  // The next key pressed is taken as the new binding for "reset" and stays hidden from the game.
  // Capture ends with that key, so pressing K again reaches the game as "r", the name that action
  // goes by.
  kb.begin_capture("reset");
  mapper.handle(key(SDLK_k, true));
  mapper.handle(key(SDLK_k, false));
  input.end_frame();
  mapper.begin_frame();
  EXPECT_FALSE(input.key_down("k"));
  EXPECT_EQ(kb.key_for("reset"), "k");
  mapper.handle(key(SDLK_k, true));
  EXPECT_TRUE(input.key_down("r"));
}

}  // namespace
}  // namespace dravoline
