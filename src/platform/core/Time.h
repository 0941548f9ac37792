#pragma once

namespace dravoline {

// The engine's clocks. Game time advances by frame time × time scale; unscaled time always
// advances. During a fixed step, delta_time() is the physics step.
class Time {
 public:
  static constexpr double kFixedStep = 0.02;

  double time() const { return time_; }
  double delta_time() const { return in_fixed_step_ ? kFixedStep : delta_time_; }
  double unscaled_time() const { return unscaled_time_; }
  double unscaled_delta_time() const { return unscaled_delta_; }
  double fixed_delta_time() const { return kFixedStep; }
  double fixed_time() const { return fixed_time_; }
  double time_scale() const { return time_scale_; }
  long frame_count() const { return frame_count_; }
  int max_fixed_steps_per_frame() const { return max_fixed_steps_; }
  bool in_fixed_step() const { return in_fixed_step_; }

  void set_time_scale(double scale) { time_scale_ = scale < 0 ? 0 : scale; }
  void set_max_fixed_steps_per_frame(int n) { max_fixed_steps_ = n < 1 ? 1 : n; }

 private:
  friend class Engine;
  double time_ = 0;
  double delta_time_ = 0;
  double unscaled_time_ = 0;
  double unscaled_delta_ = 0;
  double fixed_time_ = 0;
  double accumulator_ = 0;
  double time_scale_ = 1;
  long frame_count_ = 0;
  int max_fixed_steps_ = 8;
  bool in_fixed_step_ = false;
};

}  // namespace dravoline
