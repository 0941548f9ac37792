#pragma once
// The player's keys: which physical key (by its lower-case name, as the desktop's input mapping
// names it) stands for each action of the controls table. Game code keeps reading each action by
// its default key's name (its logical name: "w", "space", "p"); the front end translates a
// physical key into that name. A key serves one action at most: a binding that would take
// another action's key is refused, naming that action. The gamepad is not bound here.
//
// Rebinding by pressing a key: begin_capture(action), then the front end offers the next key
// pressed instead of handing it to the game, and the panel takes the outcome.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace dravoline {

class KeyBindings : public EngineSystem {
 public:
  struct Action {
    std::string_view id;       // "throttle": the store's key is "Key." + id
    std::string_view label;    // as the controls table names it
    std::string_view logical;  // the name game code reads, also the default key
  };
  static std::span<const Action> actions();
  static const Action* find(std::string_view id);

  // What happened to an offered key while capturing.
  struct Capture {
    std::string action;    // the action being bound
    std::string key;       // the key pressed
    std::string conflict;  // the action that already holds it; empty when bound
  };

  KeyBindings();

  const std::string& key_for(std::string_view action) const;
  // Empty when bound (or already bound to this action); else the id of the action holding the
  // key, and nothing changes. An unknown action or key is refused with "?".
  std::string bind(std::string_view action, std::string_view key);
  void reset();
  bool is_default() const;

  // The logical name a physical key stands for: the action's it is bound to; nothing ("") for a
  // default key whose action has moved elsewhere; else the key itself (keys no action uses).
  std::string translate(std::string_view physical) const;

  void begin_capture(std::string_view action);
  void cancel_capture() { capturing_.clear(); }
  bool capturing() const { return !capturing_.empty(); }
  const std::string& capturing_action() const { return capturing_; }
  // Called with each key pressed while capturing; true when it was taken. An empty name (a key
  // the game has no name for) is not taken and the capture goes on.
  bool offer(std::string_view physical);
  std::optional<Capture> take_capture();

  // A name the desktop's keyboard gives a key: a-z, 0-9, f1-f12, space, escape, return, tab,
  // backspace, the arrows, left/right shift and ctrl. Only these are bound.
  static bool known_key(std::string_view key);
  // How a key is written on screen: "W", "Space", "Esc", "F11", "Up", "Left shift".
  static std::string display_name(std::string_view key);

 private:
  std::vector<std::string> keys_;  // by the order of actions()
  std::string capturing_;
  std::optional<Capture> result_;
};

}  // namespace dravoline
