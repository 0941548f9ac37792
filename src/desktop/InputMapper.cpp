/*
 * Turns SDL events into the named keys, axes and touches of the game's input. Key and button
 * changes are passed on at once by handle(), while mouse motion, stick values and touches gather
 * until begin_frame() publishes them, so a frame's events have to be handled before that call. A
 * pressed pointer belongs either to the UI or to the game's touches from its press to its release.
 * What was sent at a press is remembered, so that the release matches it.
 */
#include "desktop/InputMapper.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "desktop/PointerTarget.h"

namespace dravoline {

namespace {

constexpr long long kMouseKey = -1;  // SDL finger ids are never negative in practice

// SDL's codes for letters and digits are their ASCII values, so the cast gives the character, and
// F1 to F12 are consecutive: SDLK_F1 + 3 becomes "f4". An empty result marks a key without a name,
// which key() tracks but does not send.
std::string key_name(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return std::string(1, static_cast<char>(k));
  if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, static_cast<char>(k));
  if (k >= SDLK_F1 && k <= SDLK_F12) return "f" + std::to_string(k - SDLK_F1 + 1);
  switch (k) {
    case SDLK_SPACE:
      return "space";
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return "escape";  // the back key
    case SDLK_RETURN:
      return "return";
    case SDLK_KP_ENTER:
      return "enter";
    case SDLK_TAB:
      return "tab";
    case SDLK_BACKSPACE:
      return "backspace";
    case SDLK_UP:
      return "up";
    case SDLK_DOWN:
      return "down";
    case SDLK_LEFT:
      return "left";
    case SDLK_RIGHT:
      return "right";
    case SDLK_LSHIFT:
      return "left shift";
    case SDLK_RSHIFT:
      return "right shift";
    case SDLK_LCTRL:
      return "left ctrl";
    case SDLK_RCTRL:
      return "right ctrl";
    default:
      return {};
  }
}

// Rescales what lies beyond the zone so the value starts from 0 at its edge instead of jumping:
// with a zone of 0.2, 0.6 becomes 0.4 / 0.8 = 0.5, and -0.6 becomes -0.5. The zone must be below
// 1.
float dead_zone(float v, float zone) {
  const float a = std::abs(v);
  if (a <= zone) return 0;
  return std::copysign((a - zone) / (1 - zone), v);
}

float axis_value(Sint16 raw) {
  // The raw range is lopsided: -32768 / 32767 is slightly below -1 and is clamped.
  return std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
}

}  // namespace

InputMapper::~InputMapper() {
  for (auto* c : controllers_) SDL_GameControllerClose(c);
}

InputMapper::Action InputMapper::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
      // held_ alone would not stop every repeat: a key taken by the bindings is never entered
      // there, so its auto-repeat would reach the game as a new press once capturing ends.
      if (e.key.repeat) break;
      // A key pressed to rebind an action goes to the bindings, not to the game.
      if (bindings_ && bindings_->capturing() && bindings_->offer(key_name(e.key.keysym.sym)))
        break;
      if (key(e.key.keysym.sym, true)) return Action::toggle_fullscreen;
      break;
    case SDL_KEYUP:
      key(e.key.keysym.sym, false);
      break;

    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers arrive as finger events
      // Summed, since several motion events can arrive within one frame.
      mouse_motion_ += Vec2(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
      if (ui_) ui_->mouse_moved({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
      // Has an effect only while the left button is down; otherwise the mouse has no entry in
      // pointers_.
      pointer_move(kMouseKey, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)},
                   {static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)});
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      pointer_down(kMouseKey, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      pointer_up(kMouseKey, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      break;

    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as shares of the window, so 0.5 in a width of 1280 is pixel
      // 640.
      const Vec2 at{e.tfinger.x * static_cast<float>(width_),
                    e.tfinger.y * static_cast<float>(height_)};
      const Vec2 d{e.tfinger.dx * static_cast<float>(width_),
                   e.tfinger.dy * static_cast<float>(height_)};
      const auto id = static_cast<long long>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN)
        pointer_down(id, at);
      else if (e.type == SDL_FINGERMOTION)
        pointer_move(id, at, d);
      else
        pointer_up(id, at);
      break;
    }

    case SDL_CONTROLLERDEVICEADDED:
      // `which` is a device index in this event but an instance id in the removal event, hence the
      // lookup through the joystick there.
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
        controllers_.push_back(c);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      for (auto it = controllers_.begin(); it != controllers_.end(); ++it)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
          SDL_GameControllerClose(*it);
          controllers_.erase(it);
          // A controller that is gone sends no more axis events, so its last values would
          // otherwise stay on the axes. The fields are shared by all open controllers.
          trigger_left_ = trigger_right_ = stick_x_ = right_y_ = 0;
          break;
        }
      break;
    case SDL_CONTROLLERAXISMOTION: {
      const float v = axis_value(e.caxis.value);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT)
        trigger_left_ = std::max(v, 0.0f);
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
        trigger_right_ = std::max(v, 0.0f);
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        // Steering takes the value with the dead zone removed, while the arrow keys get the raw
        // one, as stick_keys() has thresholds of its own.
        stick_x_ = dead_zone(v, kStickDeadZone);
        stick_keys(v, stick_left_right_, "left", "right");
      } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        stick_keys(v, stick_up_down_, "up", "down");
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY)
        right_y_ = dead_zone(v, kStickDeadZone);
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
      controller_button(e.cbutton.button, true);
      break;
    case SDL_CONTROLLERBUTTONUP:
      controller_button(e.cbutton.button, false);
      break;
    default:
      break;
  }
  return Action::none;
}

// Returns true only for the press of "f11", tested after translation by the bindings.
bool InputMapper::key(SDL_Keycode code, bool down) {
  std::string name;
  if (down) {
    if (held_.count(code)) return false;
    name = key_name(code);
    if (bindings_ && !name.empty()) name = bindings_->translate(name);
    // The name is stored with the code because the bindings may change while the key is down; the
    // release then still frees the name that was pressed. Unnamed keys are stored too, with an
    // empty name.
    held_[code] = name;
  } else {
    auto it = held_.find(code);
    if (it == held_.end()) return false;  // pressed to rebind, or before the window had it
    name = it->second;
    held_.erase(it);
  }
  if (name.empty()) return false;
  if (down) {
    held_names_.insert(name);
    input_.press_key(name);
  } else {
    held_names_.erase(name);
    input_.release_key(name);
  }
  return down && name == "f11";
}

// Sends fixed names straight to input_, past the bindings and held_names_, so the d-pad acts as
// arrow keys but adds nothing to the axes built in begin_frame().
void InputMapper::controller_button(Uint8 button, bool down) {
  const char* name = nullptr;
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      // The handbrake while driving; on a menu the focused button's press (its own name, so
      // Space on the keyboard stays the handbrake only).
      if (down)
        input_.press_key("gamepad a");
      else
        input_.release_key("gamepad a");
      name = "space";
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      name = "up";
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      name = "down";
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      name = "left";
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      name = "right";
      break;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
      name = "escape";
      break;
    case SDL_CONTROLLER_BUTTON_START:
      name = "p";
      break;
    default:
      return;
  }
  if (down)
    input_.press_key(name);
  else
    input_.release_key(name);
}

void InputMapper::stick_keys(float v, int& side, const char* minus, const char* plus) {
  // Pushed well over, the stick is an arrow key for the menus; it lets go nearer the middle, so
  // a stick held at the threshold does not flicker.
  const int now = v <= -kStickKeyPress             ? -1
                  : v >= kStickKeyPress            ? 1
                  : std::abs(v) < kStickKeyRelease ? 0
                                                   : side;
  // `side` is the caller's memory of which key is down: -1, 0 or 1. Acting only on a change gives
  // one press and one release per push, however many axis events arrive.
  if (now == side) return;
  // The old key is let go before the new one is pressed, so a stick flicked from one side to the
  // other in a single event does not hold both.
  if (side != 0) input_.release_key(side < 0 ? minus : plus);
  if (now != 0) input_.press_key(now < 0 ? minus : plus);
  side = now;
}

void InputMapper::pointer_down(long long key, Vec2 window) {
  if (pointers_.count(key)) return;
  // The UI is asked first, and a press it accepts never becomes a touch, even if the pointer later
  // slides off the control.
  if (ui_ &&
      ui_->pointer_down(key == kMouseKey ? PointerTarget::kMouse : static_cast<int>(key), window)) {
    pointers_[key] = Pointer::ui;
    return;
  }
  pointers_[key] = Pointer::touch;
  touches_.erase(key);  // a touch lifted and put down again within a frame starts over
  // emplace() keeps an existing entry, so the erase above is what makes the new touch replace the
  // old. It also frees the old id, which may be given out again here.
  touches_.emplace(key, TrackedTouch{free_touch_id(), to_touch_space(window)});
}

void InputMapper::pointer_move(long long key, Vec2 window, Vec2 delta) {
  auto p = pointers_.find(key);
  if (p == pointers_.end()) return;
  if (p->second == Pointer::ui) {
    ui_->pointer_moved(key == kMouseKey ? PointerTarget::kMouse : static_cast<int>(key), window);
    return;
  }
  // at() finds its entry because a touch stays in touches_ at least as long as its pointer is in
  // pointers_; begin_frame() erases only lifted ones, whose pointer is already gone.
  TrackedTouch& t = touches_.at(key);
  t.position = to_touch_space(window);
  // Window y grows downwards and the touch delta's y upwards, hence the sign. The sum runs until
  // begin_frame() reports it.
  t.moved += Vec2(delta.x, -delta.y);
}

void InputMapper::pointer_up(long long key, Vec2 window) {
  auto p = pointers_.find(key);
  if (p == pointers_.end()) return;
  if (p->second == Pointer::ui) {
    ui_->pointer_up(key == kMouseKey ? PointerTarget::kMouse : static_cast<int>(key), window);
  } else {
    TrackedTouch& t = touches_.at(key);
    t.position = to_touch_space(window);
    // Only marked here: the entry must survive until begin_frame() has reported the end to the
    // game.
    t.lifted = true;
  }
  pointers_.erase(p);
}

// Gives the smallest number not in use, so the game sees small ids instead of SDL's: with 0 and 2
// taken, the next is 1. A lifted touch keeps its id until its end is reported.
int InputMapper::free_touch_id() const {
  for (int id = 0;; ++id) {
    bool used = false;
    for (auto& [k, t] : touches_) used = used || t.id == id;
    if (!used) return id;
  }
}

void InputMapper::begin_frame() {
  // Two names for one direction count once, so "w" and "up" together still give 1, and opposite
  // directions cancel to 0.
  auto held = [&](const char* a, const char* b) {
    return held_names_.count(a) || held_names_.count(b) ? 1.0f : 0.0f;
  };
  const float kb_v = held("w", "up") - held("s", "down");
  const float kb_h = held("d", "right") - held("a", "left");
  // Clamped because the sources add up: "w" with the right trigger at 0.5 would be 1.5.
  input_.set_axis("Vertical", std::clamp(kb_v + trigger_right_ - trigger_left_, -1.0f, 1.0f));
  input_.set_axis("Horizontal", std::clamp(kb_h + stick_x_, -1.0f, 1.0f));
  input_.set_axis("Look Y", right_y_);  // the right stick pulled back (towards the player) is +
  input_.set_axis("Mouse X", mouse_motion_.x * kMouseAxisScale);
  input_.set_axis("Mouse Y", -mouse_motion_.y * kMouseAxisScale);
  // Cleared once published, so the next frame's axes hold only new motion.
  mouse_motion_ = {0, 0};

  std::vector<Touch> out;
  for (auto it = touches_.begin(); it != touches_.end();) {
    TrackedTouch& t = it->second;
    Touch touch;
    touch.id = t.id;
    touch.position = t.position;
    touch.delta = t.moved;
    // Tested before `lifted`, so a tap that starts and ends between two frames is still seen: this
    // frame reports began and keeps the entry, the next reports ended and erases it.
    if (t.fresh)
      touch.phase = TouchPhase::began;
    else if (t.lifted)
      touch.phase = TouchPhase::ended;
    else if (t.moved != Vec2(0, 0))
      touch.phase = TouchPhase::moved;
    else
      touch.phase = TouchPhase::stationary;
    out.push_back(touch);
    if (!t.fresh && t.lifted) {
      it = touches_.erase(it);
      continue;
    }
    t.fresh = false;
    t.moved = {0, 0};
    ++it;
  }
  // touches_ is keyed by SDL's finger id, so its order says nothing about the ids handed to the
  // game.
  std::sort(out.begin(), out.end(), [](const Touch& a, const Touch& b) { return a.id < b.id; });
  input_.set_touches(std::move(out));
}

void InputMapper::release_all() {
  // The codes are copied first because key() erases from held_, which would break a loop running
  // over it.
  std::vector<SDL_Keycode> codes;
  for (const auto& [k, name] : held_) codes.push_back(k);
  for (SDL_Keycode k : codes) key(k, false);
  trigger_left_ = trigger_right_ = stick_x_ = right_y_ = 0;
  // A value of 0 counts as the middle, so an arrow key still held by the stick is released.
  stick_keys(0, stick_left_right_, "left", "right");
  stick_keys(0, stick_up_down_, "up", "down");
  release_pointers();
}

void InputMapper::release_pointers() {
  for (auto& [k, p] : pointers_) {
    if (p == Pointer::touch) touches_.at(k).lifted = true;
    // Off every button: released without a click.
    else
      ui_->pointer_up(k == kMouseKey ? PointerTarget::kMouse : static_cast<int>(k), {-1e6f, -1e6f});
  }
  // Cleared after the loop, which must not lose its iterator. A finger or button still down is
  // then unknown: its moves and release are ignored until it is pressed again.
  pointers_.clear();
}

}  // namespace dravoline
