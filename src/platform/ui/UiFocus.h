#pragma once
// Menus without a mouse. The focus lives on one button of the top menu panel shown (the last
// MenuPanel in drawing order: canvases by sort order, each walked over its active children);
// buttons elsewhere, hidden, disabled or not interactable never take it, and none does while a
// picture drawn later covers that whole panel (a loading cover, the ad break's veil). The arrow keys (and
// the gamepad's d-pad and left stick, mapped to the same names) move it to the nearest button
// that way, and "return", "enter" (the keypad's) and "gamepad a" click it as a pointer would.
// Nothing lies that way: the focus stays (no wrapping round the edge). A panel coming up puts
// the focus on its default; until the player moves it, a default that shows up later (GO once
// the start group is up) takes it.

#include <string_view>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

namespace dravoline {

class Button;
class Canvas;
class Engine;
class MenuPanel;

class UiFocus : public EngineSystem {
 public:
  enum class Direction { up, down, left, right };
  struct Candidate {
    Button* button;
    Rect rect;  // reference pixels
  };

  explicit UiFocus(Engine& engine) : engine_(engine) {}

  // The index of the nearest candidate from `from` in a direction, or `from` itself when none
  // lies that way. Between the rects' centres: a candidate must lie beyond `from`'s centre that
  // way; those within 45° of the direction come first; then the least distance along it plus
  // twice the distance across.
  static std::size_t nearest(const std::vector<Candidate>& candidates, std::size_t from,
                             Direction d);

  void on_frame_begin() override;
  void on_active_changed(GameObject& object, bool active) override;
  void on_destroyed(GameObject& object) override;

  // The focused button, or null without a menu panel up.
  Button* focused();
  // Whether the focus is to be drawn: after a focus key, until the mouse or a finger moves.
  bool shown() const { return shown_; }
  void hide() { shown_ = false; }
  // The top menu panel's buttons, in tree order.
  const std::vector<Candidate>& candidates() {
    refresh();
    return candidates_;
  }

 private:
  void refresh();
  void walk(GameObject& o, bool in_menu);
  void collect(GameObject& o);

  Engine& engine_;
  bool dirty_ = true;
  bool shown_ = false;
  bool covered_ = false;         // something drawn over the whole top menu panel
  bool moved_ = false;           // the player moved the focus since the panel came up
  GameObject* menu_ = nullptr;   // the top menu panel's object
  GameObject* focus_ = nullptr;  // a button's object; cleared when freed
  std::vector<Canvas*> canvases_;
  std::vector<Candidate> candidates_;
};

}  // namespace dravoline
