#pragma once
// Turns SDL events into the engine's Input: keys by lower-case name, the driving axes from the
// keyboard and a game controller (whose d-pad and left stick also read as the arrow keys' names,
// and whose A button as "gamepad a" besides the handbrake's "space", for the menus), mouse
// motion, and touches (fingers, and the mouse dragged with the left button as one touch). Keys
// pass through the player's KeyBindings, when there are any: the game reads the logical name of
// the action a key is bound to. Pointers that go down on a UI button belong to the UI and
// never become touches.
//
// Touch positions are window pixels from the bottom-left corner, y up, as mobile platforms
// report them to games.

#include <SDL2/SDL.h>

#include <map>
#include <set>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/KeyBindings.h"

namespace dravoline {

class PointerTarget;

class InputMapper {
 public:
  enum class Action { none, toggle_fullscreen };

  static constexpr float kMouseAxisScale = 0.1f;  // pixels → "Mouse X"/"Mouse Y" units
  static constexpr float kStickDeadZone = 0.15f;
  static constexpr float kStickKeyPress = 0.6f;  // the left stick as "up", "down", "left", "right"
  static constexpr float kStickKeyRelease = 0.3f;

  InputMapper(Input& input, PointerTarget* ui, KeyBindings* bindings = nullptr)
      : input_(input), ui_(ui), bindings_(bindings) {}
  ~InputMapper();
  InputMapper(const InputMapper&) = delete;
  InputMapper& operator=(const InputMapper&) = delete;

  void set_window_size(int width, int height) {
    width_ = width;
    height_ = height;
  }
  // Keys go into Input as they arrive (a tap within one frame still reads as down).
  Action handle(const SDL_Event& e);
  // Writes the axes and touches of the coming frame.
  void begin_frame();
  // Lets go of everything held, for when the window loses focus.
  void release_all();
  // Lets go of every pointer (touches end, UI pointers go up off every button), for when
  // something comes over the screen that takes the pointers.
  void release_pointers();

 private:
  struct TrackedTouch {
    int id;
    Vec2 position;  // y up
    Vec2 moved{0, 0};
    bool fresh = true;
    bool lifted = false;
  };
  enum class Pointer { none, ui, touch };

  // True when the key is (or was pressed as) the logical "f11".
  bool key(SDL_Keycode code, bool down);
  void pointer_down(long long key, Vec2 window);
  void pointer_move(long long key, Vec2 window, Vec2 delta);
  void pointer_up(long long key, Vec2 window);
  void controller_button(Uint8 button, bool down);
  void stick_keys(float v, int& side, const char* minus, const char* plus);
  Vec2 to_touch_space(Vec2 window) const {
    return {window.x, static_cast<float>(height_) - window.y};
  }
  int free_touch_id() const;

  Input& input_;
  PointerTarget* ui_;
  KeyBindings* bindings_;
  int width_ = 1280;
  int height_ = 720;
  // What each held key went into the game as, so that a binding changed meanwhile still lets
  // go of the same name.
  std::map<SDL_Keycode, std::string> held_;
  std::set<std::string> held_names_;
  float trigger_left_ = 0, trigger_right_ = 0, stick_x_ = 0, right_y_ = 0;
  int stick_left_right_ = 0, stick_up_down_ = 0;  // -1, 0 or 1: which arrow name the stick holds
  Vec2 mouse_motion_{0, 0};
  std::map<long long, Pointer> pointers_;  // by SDL finger id, or kMouseKey
  std::map<long long, TrackedTouch> touches_;
  std::vector<SDL_GameController*> controllers_;
};

}  // namespace dravoline
