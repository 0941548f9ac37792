#pragma once
// Input state for one frame, filled by the front end (desktop or scenario runner) before the frame.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace dravoline {

enum class TouchPhase { began, moved, stationary, ended, canceled };

struct Touch {
  int id = 0;
  TouchPhase phase = TouchPhase::began;
  Vec2 position{0, 0};
  Vec2 delta{0, 0};  // movement in pixels since the last frame
};

class Input {
 public:
  // Key names are lower case: "escape" (the back key), "g", "r", "space", "f11", ...
  bool key_down(std::string_view key) const {
    return !covered_ && keys_down_.count(std::string(key)) > 0;
  }
  bool key_held(std::string_view key) const {
    return !covered_ && keys_held_.count(std::string(key)) > 0;
  }
  bool back_key_down() const { return key_down("escape"); }

  const std::vector<Touch>& touches() const { return covered_ ? no_touches_ : touches_; }
  int touch_count() const { return static_cast<int>(touches().size()); }

  // "Horizontal", "Vertical", "Mouse X", "Mouse Y"; 0 for an axis nobody set.
  float axis(std::string_view name) const {
    if (covered_) return 0;
    auto it = axes_.find(std::string(name));
    return it == axes_.end() ? 0.0f : it->second;
  }

  // Front-end side.
  void press_key(std::string key) {
    keys_held_.insert(key);
    keys_down_.insert(std::move(key));
  }
  void release_key(const std::string& key) { keys_held_.erase(key); }
  void set_touches(std::vector<Touch> touches) { touches_ = std::move(touches); }
  void set_axis(const std::string& name, float value) { axes_[name] = value; }
  // Something in front of the game (a full-screen ad) used the key: the game does not see it.
  bool take_key(const std::string& key) {
    const bool was_down = keys_down_.erase(key) > 0;
    keys_held_.erase(key);
    return was_down;
  }
  // Something in front of the game (a full-screen ad) has the input this frame: the game sees
  // no key, axis or touch, and keys held through it count again once it has gone.
  void set_covered(bool covered) { covered_ = covered; }
  bool covered() const { return covered_; }
  // Called after each frame: keys that went down are only "down" for one frame.
  void end_frame() { keys_down_.clear(); }

 private:
  std::set<std::string> keys_down_;
  std::set<std::string> keys_held_;
  std::vector<Touch> touches_;
  std::map<std::string, float> axes_;
  bool covered_ = false;
  static inline const std::vector<Touch> no_touches_{};
};

}  // namespace dravoline
