#include "platform/vehicle/TyreMarks.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/SkidMarks.h"

namespace dravoline {

namespace {
constexpr float kMinSpeed = 3;         // m/s: a crawl leaves nothing
constexpr float kStripLength = 0.35f;  // m between joints of a line
constexpr float kLift = 0.045f;        // m above the road, clear of its painted layers
}  // namespace

void TyreMarks::start() {
  car_ = object().get_component<CarController>();
  marks_ = engine().find_object_of_type<SkidMarks>();
}

void TyreMarks::fixed_update() {
  if (!car_ || !marks_ || !marks_->is_active_and_enabled()) return;
  Rigidbody* rb = car_->body();
  if (!rb) return;
  const Vec3 v = rb->velocity();
  const bool handbrake = car_->car_input().handbrake > 0.5f;
  const double now = time().fixed_time();
  for (std::size_t i = 0; i < 4; ++i) {
    const WheelContact& c = car_->wheel(static_cast<WheelPosition>(i));
    Track& t = tracks_[i];
    const bool rear = i >= 2;
    const float speed = std::hypot(c.forward_speed, c.sideways_speed);
    // A locked rear wheel scrubs the road even running straight.
    const float slide = std::max(std::abs(c.slip), rear && handbrake ? 0.5f : 0.0f);
    if (!c.grounded || speed < kMinSpeed || slide < mark_slip) {
      t.laying = false;
      continue;
    }
    const Vec3 at = c.point + c.normal * kLift;
    if (!t.laying) {
      t.laying = true;
      t.last = at;
    } else if (glm::length(at - t.last) >= kStripLength) {
      const Vec3 along = at - t.last;
      Vec3 across = glm::cross(c.normal, along);
      const float len = glm::length(across);
      if (len > 1e-4f) {
        const float strength = std::clamp((slide - mark_slip) / 0.35f, 0.35f, 1.0f);
        marks_->add_mark(t.last, at, across / len * (tyre_width * 0.5f), strength);
      }
      t.last = at;
    }
    if (rear && slide > smoke_slip && speed > 5 &&
        (t.last_puff < 0 || now - t.last_puff >= puff_every)) {
      t.last_puff = now;
      // The smoke leaves with a little of the car's speed and spreads from the tyre.
      marks_->add_puff(c.point + Vec3(0, 0.35f, 0), v * 0.15f, 0.7f + 0.5f * std::min(1.0f, slide));
    }
  }
}

}  // namespace dravoline
