#include "platform/vehicle/AiDriver.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleSettings.h"

namespace dravoline {

namespace {

AiDriver::ResetHook& default_reset() {
  static AiDriver::ResetHook hook;
  return hook;
}
const std::array<Operation, 1> kOperations = {op<&AiDriver::reset_route>("reset_route")};

constexpr float kStuckSpeed = 2 / 3.6f;  // m/s
constexpr float kBackOffSeconds = 0.3f;
constexpr float kReverseThrottle = 0.7f;
constexpr float kAhead = 200;      // m of path kept built ahead of the car
constexpr float kSearch = 40;      // m ahead of its last place where the car is looked for
constexpr float kUTurnRadius = 2;  // a turn too sharp to round: crawl through it

Vec2 flat(const Vec3& v) {
  return {v.x, v.z};
}
// The right-hand side of a direction of travel on the ground (x, z).
Vec2 right_of(Vec2 d) {
  return {d.y, -d.x};
}
float cross(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}
Vec2 rotate(Vec2 w, float rad) {
  const float c = std::cos(rad), s = std::sin(rad);
  return {w.x * c - w.y * s, w.x * s + w.y * c};
}
Vec2 unit(Vec2 v) {
  const float l = glm::length(v);
  return l > 1e-4f ? v / l : Vec2{0, 1};
}

}  // namespace

void AiDriver::set_default_reset(ResetHook hook) {
  default_reset() = std::move(hook);
}

std::span<const Operation> AiDriver::operations() const {
  return kOperations;
}

CarController* AiDriver::car() const {
  // Asked every step: the lookup holds until the car is destroyed or the engine frees anything.
  if (!car_ || car_frees_ != engine().frees() || !car_->alive()) {
    car_ = object().get_component<CarController>();
    car_frees_ = engine().frees();
  }
  return car_;
}

void AiDriver::reset_route() {
  next_ = 0;
  reached_ = 0;
  finished_ = false;
  built_ = false;
  path_.clear();
  marks_.clear();
  phase_ = Phase::drive;
  stuck_for_ = 0;
  recoveries_ = 0;
}

// The waypoints moved sideways onto the lane: each corner's point moves along the bisector, so
// that both legs keep lane_offset_m from the waypoints' line.
std::vector<AiDriver::Lane> AiDriver::lanes() const {
  std::vector<Lane> out;
  for (std::size_t i = 0; i < waypoints.size(); ++i)
    if (waypoints[i]) out.push_back({waypoints[i]->position(), i});
  const std::size_t n = out.size();
  if (lane_offset_m == 0 || n < 2) return out;
  std::vector<Lane> moved = out;
  for (std::size_t k = 0; k < n; ++k) {
    const bool has_in = loop || k > 0, has_out = loop || k + 1 < n;
    const Vec2 p = flat(out[k].point);
    const Vec2 in = has_in ? unit(p - flat(out[(k + n - 1) % n].point)) : Vec2{};
    const Vec2 o = has_out ? unit(flat(out[(k + 1) % n].point) - p) : Vec2{};
    Vec2 side = right_of(has_in ? in : o);
    float scale = 1;
    if (has_in && has_out) {
      const Vec2 sum = right_of(in) + right_of(o);
      if (glm::length(sum) > 0.2f) {
        side = glm::normalize(sum);
        scale = 1 / std::max(0.35f, glm::dot(side, right_of(in)));
      }
    }
    const Vec2 q = p + side * (lane_offset_m * scale);
    moved[k].point.x = q.x;
    moved[k].point.z = q.y;
  }
  return moved;
}

AiDriver::Slot AiDriver::start_slot() const {
  const std::vector<Lane> lane = lanes();
  const GameObject& self = object();
  if (lane.empty()) return {self.position(), self.rotation()};
  Vec3 at = lane[0].point, dir = waypoints[lane[0].index]->forward();
  if (lane.size() >= 2 && loop) {
    // Back along the last legs of the loop.
    float left = start_back_m;
    std::size_t cur = 0;
    for (std::size_t step = 0; step < lane.size(); ++step) {
      const std::size_t prev = (cur + lane.size() - 1) % lane.size();
      const Vec3 leg = lane[cur].point - lane[prev].point;
      const float len = glm::length(leg);
      if (len < 1e-3f) {
        cur = prev;
        continue;
      }
      dir = leg / len;
      if (left <= len) {
        at = lane[cur].point - dir * left;
        break;
      }
      left -= len;
      cur = prev;
      at = lane[cur].point;
    }
  } else {
    if (lane.size() >= 2) dir = lane[1].point - lane[0].point;
    dir.y = 0;
    dir = glm::length(dir) > 1e-3f ? glm::normalize(dir) : Vec3{0, 0, 1};
    at = lane[0].point - dir * start_back_m;
  }
  dir.y = 0;
  return {at, look_rotation(glm::length(dir) > 1e-3f ? glm::normalize(dir) : Vec3{0, 0, 1})};
}

// Route vertex j: 0 is where the car started; then the lane points, lap after lap on a loop.
bool AiDriver::has_vertex(std::size_t j) const {
  return j == 0 || (!lane_.empty() && (loop || j <= lane_.size()));
}

Vec2 AiDriver::vertex(std::size_t j) const {
  return j == 0 ? start_ : flat(lane_[(j - 1) % lane_.size()].point);
}

void AiDriver::append(Vec2 p, float radius, bool stop) {
  const float s = path_.empty() ? 0 : path_.back().s + glm::length(p - path_.back().p);
  path_.push_back({p, s, radius, stop});
}

// Turns route vertex j (not the start) into path points: the corner rounded by an arc as wide as
// corner_radius_m where both legs have room for it, else the point itself.
void AiDriver::add_vertex(std::size_t j) {
  const Vec2 v = vertex(j);
  const bool end = !has_vertex(j + 1);
  auto mark = [&] { marks_.push_back({path_.back().s, v}); };
  if (end) {
    append(v, 0, true);
    mark();
    return;
  }
  const Vec2 prev = vertex(j - 1), next = vertex(j + 1);
  const float len_in = glm::length(v - prev), len_out = glm::length(next - v);
  if (len_in < 1e-3f || len_out < 1e-3f) {
    append(v, 0);
    mark();
    return;
  }
  const Vec2 a = (v - prev) / len_in, b = (next - v) / len_out;
  const float turn = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
  if (turn < 2 * kDeg2Rad || turn > 170 * kDeg2Rad) {
    append(v, turn < 2 * kDeg2Rad ? 0 : kUTurnRadius);
    mark();
    return;
  }
  // The first leg starts at the car and the last one ends at rest: those have no arc to share.
  const float room_in = j == 1 ? len_in : len_in / 2;
  const float room_out = !has_vertex(j + 2) ? len_out : len_out / 2;
  const float half = std::tan(turn / 2);
  const float t = std::min({corner_radius_m * half, room_in, room_out});
  const float radius = std::max(t / half, 0.5f);
  const float side = cross(a, b) < 0 ? -1.0f : 1.0f;  // right turns go clockwise from above
  const Vec2 t1 = v - a * t;
  const Vec2 centre = t1 + right_of(a) * (-side * radius);
  int n = std::max(2, static_cast<int>(std::ceil(turn * radius / 2)));
  n += n % 2;
  for (int k = 0; k <= n; ++k) {
    append(centre + rotate(t1 - centre, side * turn * static_cast<float>(k) / n), radius);
    if (k == n / 2) mark();
  }
}

void AiDriver::extend_path() {
  while (has_vertex(vertices_done_) &&
         (path_.empty() || path_.back().s < s_ + kAhead || marks_.empty())) {
    if (vertices_done_ == 0)
      append(start_, 0);
    else
      add_vertex(vertices_done_);
    ++vertices_done_;
  }
  // What lies well behind the car is never looked at again.
  if (cursor_ > 64) {
    path_.erase(path_.begin(), path_.begin() + 32);
    cursor_ -= 32;
  }
}

void AiDriver::build_route() {
  built_ = true;
  lane_ = lanes();
  start_ = flat(object().position());
  path_.clear();
  marks_.clear();
  vertices_done_ = 0;
  cursor_ = 0;
  s_ = 0;
  lap_pos_ = 0;
  next_ = lane_.empty() ? waypoints.size() : lane_[0].index;
  extend_path();
}

// Follows the car along the path: the nearest point a little behind or ahead of its last place,
// never back, so the far side of a loop or a leg further on is never taken for this one.
void AiDriver::track(Vec2 at) {
  float best = 1e9f;
  std::size_t best_i = cursor_;
  float best_s = s_;
  for (std::size_t i = cursor_ > 2 ? cursor_ - 2 : 0;
       i + 1 < path_.size() && path_[i].s <= s_ + kSearch; ++i) {
    const Vec2 p = path_[i].p, d = path_[i + 1].p - p;
    const float len2 = glm::dot(d, d);
    const float u = len2 > 1e-6f ? std::clamp(glm::dot(at - p, d) / len2, 0.0f, 1.0f) : 0.0f;
    const float dist = glm::length(p + d * u - at);
    if (dist < best) {
      best = dist;
      best_i = i;
      best_s = path_[i].s + u * (path_[i + 1].s - path_[i].s);
    }
  }
  if (best_s > s_) {
    s_ = best_s;
    cursor_ = best_i;
  }
}

void AiDriver::check_reached(Vec2 at) {
  if (marks_.empty() || lane_.empty()) return;
  const Mark& m = marks_.front();
  const bool last = !loop && lap_pos_ + 1 == lane_.size();
  // The end of a one-way route is where the car comes to rest, not a point it passes near.
  const float radius = last ? std::min(reach_radius, 3.0f) : reach_radius;
  if (s_ < m.s - 0.5f && glm::length(at - m.at) >= radius) return;
  marks_.erase(marks_.begin());
  ++reached_;
  if (last) {
    finished_ = true;
    next_ = waypoints.size();
    return;
  }
  lap_pos_ = (lap_pos_ + 1) % lane_.size();
  next_ = lane_[lap_pos_].index;
}

Vec2 AiDriver::point_at(float s) const {
  std::size_t i = cursor_;
  while (i + 2 < path_.size() && path_[i + 1].s < s) ++i;
  if (i + 1 >= path_.size()) return path_.back().p;
  const PathPoint &a = path_[i], &b = path_[i + 1];
  const float span = b.s - a.s;
  if (span < 1e-4f) return b.p;
  // Past the end of a one-way route: straight on along its last leg.
  return a.p + (b.p - a.p) * ((s - a.s) / span);
}

// The fastest the car may go now and still make every corner ahead, and stop at the end,
// braking at brake_decel from a little way ahead (it reacts late).
float AiDriver::plan_speed(const CarController& car, float v) const {
  const HandlingParams& hp = VehicleSettings::of(engine()).current();
  const float grip = std::min(hp.front_grip, hp.rear_grip) * car.tyre_grip;
  const float lateral = std::max(1.0f, corner_grip * grip * 9.81f);
  const float top = target_speed_kmh / 3.6f;
  const float horizon = top * top / (2 * brake_decel) + 30;
  const float react = std::abs(v) * 0.3f;
  float wanted = top;
  for (std::size_t i = cursor_; i < path_.size() && path_[i].s <= s_ + horizon; ++i) {
    const PathPoint& p = path_[i];
    // Arcs are finely cut, so the next point ahead stands for the arc the car is on.
    if (p.s < s_ || (!p.stop && p.radius <= 0)) continue;
    const float limit = p.stop ? 0 : std::sqrt(lateral * p.radius);
    const float d = std::max(0.0f, p.s - s_ - (p.stop ? 1.0f : react));
    wanted = std::min(wanted, std::sqrt(limit * limit + 2 * brake_decel * d));
  }
  return wanted;
}

CarInput AiDriver::drive_input(const CarController& c) {
  const GameObject& self = object();
  const Rigidbody* rb = c.body();
  const Vec3 vel = rb ? rb->velocity() : Vec3{0};
  const float v = glm::dot(vel, self.forward());
  wanted_ = plan_speed(c, v);

  // Pure pursuit: the arc through the point ahead, turned into a steering angle.
  const float ahead = std::max(min_lookahead_m, std::abs(v) * lookahead_s);
  const Vec2 aim = point_at(s_ + ahead);
  const Vec3 local = self.inverse_transform_point({aim.x, self.position().y, aim.y});
  const float dist = std::max(1.0f, std::hypot(local.x, local.z));
  const float alpha = std::atan2(local.x, local.z);
  CarInput in;
  if (local.z <= 0) {
    in.steer = local.x >= 0 ? 1.0f : -1.0f;
  } else {
    const float wheel = std::atan(2 * c.wheelbase() * std::sin(alpha) / dist) * kRad2Deg;
    in.steer = std::clamp(wheel / std::max(1.0f, c.full_lock_deg()), -1.0f, 1.0f);
  }

  const HandlingParams& hp = VehicleSettings::of(engine()).current();
  const float error = wanted_ - v;
  if (error > -1) {
    in.throttle = std::clamp(0.25f + 0.5f * error, 0.0f, 1.0f);
    // A tail that is stepping out comes back with less power.
    const float slide = v > 3 ? std::abs(c.drift_angle_deg()) : 0.0f;
    if (slide > 8) in.throttle *= std::max(0.0f, 1 - (slide - 8) / 10);
  } else {
    // Without ABS a full pedal would lock the front wheels and lose the steering.
    float most = 1;
    if (!hp.abs && rb) {
      const float grip = hp.front_grip * c.tyre_grip * rb->mass * 9.81f;
      most = std::clamp(0.9f * grip / (2 * c.brake_force * c.brake_front_share), 0.3f, 1.0f);
    }
    in.brake = std::clamp(0.4f * -error, 0.0f, most);
  }
  return in;
}

// Stuck: let go, back off reverse_m steering the other way from where it wanted to go (which
// swings the nose that way), then drive on.
CarInput AiDriver::recovery_input(const CarController& c, float dt) {
  phase_for_ += dt;
  const Vec3 at = object().position();
  if (phase_ == Phase::back_off) {
    if (phase_for_ >= kBackOffSeconds) {
      phase_ = Phase::reverse;
      phase_for_ = 0;
      reverse_from_ = at;
    }
    return {0, 0, 0, 0};
  }
  const float moved = std::hypot(at.x - reverse_from_.x, at.z - reverse_from_.z);
  // Backed against something too: give up backing and try forwards again.
  const float longest = reverse_m / 1.5f + 1;
  if (moved >= reverse_m || phase_for_ >= longest) {
    phase_ = Phase::drive;
    phase_for_ = 0;
    stuck_for_ = 0;
    return drive_input(c);
  }
  return {-kReverseThrottle, reverse_steer_, 0, 0};
}

void AiDriver::fixed_update() {
  CarController* c = car();
  if (!c || !c->is_active_and_enabled()) return;
  if (!built_) build_route();
  if (lane_.empty() || finished_) {
    finished_ = !waypoints.empty();
    c->set_external_input({0, 0, 1, 0});
    return;
  }
  const float dt = static_cast<float>(time().fixed_delta_time());
  const Vec2 at = flat(object().position());
  track(at);
  extend_path();
  check_reached(at);
  if (finished_) {
    c->set_external_input({0, 0, 1, 0});
    return;
  }

  CarInput in;
  if (phase_ == Phase::drive) {
    in = drive_input(*c);
    last_steer_ = in.steer;
    const bool pushing =
        in.throttle > 0.1f && wanted_ > 1 && c->engine_running && c->throttle_input > 0;
    stuck_for_ = pushing && c->speed_kmh() / 3.6f < kStuckSpeed ? stuck_for_ + dt : 0;
    if (stuck_for_ >= stuck_seconds) {
      phase_ = Phase::back_off;
      phase_for_ = 0;
      reverse_steer_ = last_steer_ >= 0 ? -1.0f : 1.0f;
      ++recoveries_;
      in = {0, 0, 0, 0};
    }
  } else {
    in = recovery_input(*c, dt);
  }
  c->set_external_input(in);
}

void AiDriver::on_disable() {
  if (CarController* c = car()) c->clear_external_input();
  reset_route();
  if (object().destroyed()) return;  // going away: there is no next attempt
  if (on_reset)
    on_reset(*this);
  else if (default_reset())
    default_reset()(*this);
}

}  // namespace dravoline
