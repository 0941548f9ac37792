/*
 * Keeps one physical key per action in a list that runs parallel to a fixed table, so an action's
 * index in the table is also its index in the key list. Lookups turn an id into that index, and
 * binding scans the list for a clash before it writes. A capture feeds the offered key through the
 * same binding step and holds the outcome until it is taken.
 */
#include "platform/core/KeyBindings.h"

#include <array>
#include <cctype>

namespace dravoline {

namespace {

constexpr std::array<KeyBindings::Action, 13> kActions{{
    {"throttle", "throttle", "w"},
    {"brake", "brake", "s"},
    {"steer_left", "steer left", "a"},
    {"steer_right", "steer right", "d"},
    {"handbrake", "handbrake", "space"},
    {"look_back", "look back", "c"},
    {"back", "back", "escape"},
    {"reset", "reset", "r"},
    {"siren", "siren", "h"},
    {"minimap", "minimap", "m"},
    {"free_camera", "free camera", "f"},
    {"fullscreen", "fullscreen", "f11"},
    {"pause", "pause", "p"},
}};

// A miss gives the table's size, so callers must compare the index before using it.
std::size_t index_of(std::string_view id) {
  for (std::size_t i = 0; i < kActions.size(); ++i)
    if (kActions[i].id == id) return i;
  return kActions.size();
}

}  // namespace

std::span<const KeyBindings::Action> KeyBindings::actions() {
  return kActions;
}

const KeyBindings::Action* KeyBindings::find(std::string_view id) {
  const std::size_t i = index_of(id);
  return i < kActions.size() ? &kActions[i] : nullptr;
}

KeyBindings::KeyBindings() {
  reset();
}

void KeyBindings::reset() {
  keys_.clear();
  for (const Action& a : kActions) keys_.emplace_back(a.logical);
}

bool KeyBindings::is_default() const {
  for (std::size_t i = 0; i < kActions.size(); ++i)
    if (keys_[i] != kActions[i].logical) return false;
  return true;
}

// An unknown action gets a reference to a static empty string, which stays valid after the call.
const std::string& KeyBindings::key_for(std::string_view action) const {
  static const std::string none;
  const std::size_t i = index_of(action);
  return i < keys_.size() ? keys_[i] : none;
}

std::string KeyBindings::bind(std::string_view action, std::string_view key) {
  const std::size_t i = index_of(action);
  if (i >= keys_.size() || !known_key(key)) return "?";
  // With the defaults, binding "brake" to "w" returns "throttle". Skipping i lets an action take
  // its own key again.
  for (std::size_t j = 0; j < keys_.size(); ++j)
    if (j != i && keys_[j] == key) return std::string(kActions[j].id);
  keys_[i] = key;
  return {};
}

// Bindings are searched before defaults. With throttle moved to "up", "up" gives "w" and "w" gives
// nothing; once brake is bound to "w", "w" gives "s".
std::string KeyBindings::translate(std::string_view physical) const {
  for (std::size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i] == physical) return std::string(kActions[i].logical);
  for (const Action& a : kActions)
    if (a.logical == physical) return {};
  return std::string(physical);
}

void KeyBindings::begin_capture(std::string_view action) {
  capturing_ = find(action) ? std::string(action) : std::string();
  result_.reset();
}

bool KeyBindings::offer(std::string_view physical) {
  if (!capturing() || physical.empty()) return false;
  // A refused key ends the capture too: "f13" leaves "?" as the conflict.
  Capture c{capturing_, std::string(physical), bind(capturing_, physical)};
  capturing_.clear();
  result_ = std::move(c);
  return true;
}

std::optional<KeyBindings::Capture> KeyBindings::take_capture() {
  auto r = std::move(result_);
  // A moved-from optional still holds a value, so without this the next call would return a stale
  // capture.
  result_.reset();
  return r;
}

bool KeyBindings::known_key(std::string_view key) {
  if (key.size() == 1) return (key[0] >= 'a' && key[0] <= 'z') || (key[0] >= '0' && key[0] <= '9');
  if (key.size() >= 2 && key.size() <= 3 && key[0] == 'f') {
    int n = 0;
    for (char c : key.substr(1)) {
      if (c < '0' || c > '9') return false;
      n = n * 10 + (c - '0');
    }
    // The test on key[1] rejects leading zeros: "f01" also adds up to 1.
    return n >= 1 && n <= 12 && key[1] != '0';
  }
  for (std::string_view k : {"space", "escape", "return", "tab", "backspace", "up", "down", "left",
                             "right", "left shift", "right shift", "left ctrl", "right ctrl"})
    if (k == key) return true;
  return false;
}

std::string KeyBindings::display_name(std::string_view key) {
  if (key == "escape") return "Esc";
  if (key.empty()) return "-";
  std::string s(key);
  s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

}  // namespace dravoline
