#pragma once
// A small state animator: named states with a length, a current state and its normalised time.
// The front end reads the state and time to draw the effect (a pulse, a fade).

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace dravoline {

class Animator : public Component {
 public:
  struct State {
    std::string name;
    double length = 1;  // seconds of game time
    bool loop = false;
  };
  std::vector<State> states;
  float speed = 1;

  const std::string& current_state() const { return current_; }
  double normalized_time() const { return normalized_; }
  // Switches to the state and plays it from its beginning; the same state restarts.
  void play(const std::string& state);
  void restart() { play(current_); }

  void on_create() override;
  void update() override;

 private:
  const State* find(const std::string& name) const;
  std::string current_;
  double normalized_ = 0;
};

// One clip played on demand.
class Animation : public Component {
 public:
  std::string clip;
  double length = 1;
  bool play_automatically = false;

  void play() {
    playing_ = true;
    time_ = 0;
  }
  void stop() { playing_ = false; }
  bool is_playing() const { return playing_; }
  double clip_time() const { return time_; }

  void on_enable() override {
    if (play_automatically) play();
  }
  void update() override;

 private:
  bool playing_ = false;
  double time_ = 0;
};

}  // namespace dravoline
