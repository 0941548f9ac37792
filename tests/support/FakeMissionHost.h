#pragma once
// A play controller of plain fields for the mission components' own tests: its displays are real
// objects of a bare engine, the run's state is what the test sets, and what the components ask
// for is written down. Like the controller, it takes the first result of a run and ignores the
// rest.

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "missions/MissionHost.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace dravoline::test {

class FakeMissionHost : public MissionHost {
 public:
  // The displays, as the scene builds them (the catch bar empty, all hidden).
  void make_displays(Engine& e) {
    timer_ = &display(e, "Timer_text_obj");
    target_ = &display(e, "DistanceTextObj");
    progress_ = &display(e, "MAxDistanceTextObj");
    bar_ = &e.create("bar");
    bar_->add_component<Image>().set_fill_amount(0);
    bar_->set_active(false);
    instruction_ = &e.create("InstructionTextObj");
    instruction_->add_component<Text>();
    instruction_->set_active(false);
  }

  // The run and the scene, as the test sets them.
  bool running = true;
  bool completed = false;
  bool failed = false;
  float drift_points = 0;
  bool panel_free = true;
  bool holds = false;
  GameObject* car = nullptr;
  CarController* controller = nullptr;
  GameObject* rig = nullptr;
  std::array<GameObject*, 3> race{};

  // What the components asked for.
  std::vector<int> completions;     // the stars of each completion that ended a run
  int failures = 0;                 // failures that ended a run
  std::vector<FailReason> reasons;  // why each of them was lost
  int late_results = 0;             // results reported when no mission ran
  std::vector<Cue> cues;
  std::vector<int> panels_opened;
  std::vector<int> panel_stars;
  bool arrow = false;
  bool minimap_view = true;
  int fuel_outs = 0;
  int refills = 0;
  bool ad_cover = false;
  std::vector<WaterStep> water_steps;

  long cue_count(Cue c) const { return std::count(cues.begin(), cues.end(), c); }
  // The value (0) or label (1) line of a display.
  static std::string line(GameObject* display, std::size_t child) {
    return display->child(child)->get_component<Text>()->text;
  }
  float bar_fill() const { return bar_->get_component<Image>()->fill_amount(); }

  bool mission_running() const override { return running; }
  bool mission_completed() const override { return completed; }
  bool mission_failed() const override { return failed; }
  void complete_mission(int stars) override {
    if (!running) return void(++late_results);
    running = false;
    completed = true;
    completions.push_back(stars);
  }
  void fail_mission(FailReason why) override {
    if (!running) return void(++late_results);
    running = false;
    failed = true;
    ++failures;
    reasons.push_back(why);
  }
  void mark_mission_won() override { completed = true; }
  float mission_drift_points() const override { return drift_points; }
  void reset_mission_drift_points() override { drift_points = 0; }
  bool claim_mission_panel(int mission) override {
    if (!panel_free || mission < 0 || mission > 9) return false;
    panel_free = false;
    return true;
  }
  void open_mission_panel(int mission) override {
    panels_opened.push_back(mission);
    panel_free = true;
  }
  void show_panel_stars(int stars) override { panel_stars.push_back(stars); }
  GameObject* player_car() const override { return car; }
  CarController* player_controller() const override { return controller; }
  GameObject* camera() const override { return rig; }
  GameObject* timer_display() const override { return timer_; }
  GameObject* target_display() const override { return target_; }
  GameObject* progress_display() const override { return progress_; }
  GameObject* catch_bar() const override { return bar_; }
  GameObject* instruction_display() const override { return instruction_; }
  void show_arrow(bool on) override { arrow = on; }
  void find_arrow_target() override {}
  std::span<GameObject* const> race_cars() const override { return race; }
  void play_cue(Cue cue) override { cues.push_back(cue); }
  Vec3 side_offset(int, float height) const override { return {-10, height, 0}; }
  int respawn_mission(const std::string&) const override { return -1; }
  bool tank_holds() const override { return holds; }
  void fuel_ran_out() override { ++fuel_outs; }
  void fuel_refilled() override { ++refills; }
  void show_minimap_view(bool on) override { minimap_view = on; }
  void show_ad_cover(bool on) override { ad_cover = on; }
  void water_step(WaterStep step) override { water_steps.push_back(step); }

 private:
  // A display as the scene builds one: hidden, with a value line and a label line.
  static GameObject& display(Engine& e, const std::string& name) {
    GameObject& d = e.create(name);
    e.create("value", &d).add_component<Text>();
    e.create("label", &d).add_component<Text>();
    d.set_active(false);
    return d;
  }

  GameObject* timer_ = nullptr;
  GameObject* target_ = nullptr;
  GameObject* progress_ = nullptr;
  GameObject* bar_ = nullptr;
  GameObject* instruction_ = nullptr;
};

// A bare engine with a fake play controller, which outlives the engine's components (they still
// ask it things as they go).
struct FakeMissionScene {
  FakeMissionHost host;
  Engine engine;

  FakeMissionScene() { host.make_displays(engine); }
  void frames(int n, double frame = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine.frame(frame);
  }
  // An object whose component T is created with the host already handed over, as the play
  // scene's builder hands it.
  template <class T>
  T& hosted(const std::string& name) {
    GameObject& o = engine.create(name);
    o.set_active(false);
    T& c = o.add_component<T>();
    c.host = &host;
    return c;
  }
};

}  // namespace dravoline::test
