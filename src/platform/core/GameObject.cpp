/*
 * Maintains the object tree with its names, active state, poses and attached components. Local
 * poses are the stored truth; world poses are a cache that moved() marks dirty down the subtree
 * and refresh_world() recomputes through the parent. Active state is instead pushed down at once
 * by refresh_active(), which has the engine enable or disable components on the way. Attaching and
 * destroying components also hand over to the engine, which runs their hooks.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace dravoline {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::set_active(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  // Under an inactive parent this changes only the object's own switch, and no hook runs until the
  // parent becomes active.
  refresh_active(parent_ ? parent_->active_in_hierarchy_ : true);
}

void GameObject::refresh_active(bool parent_active) {
  const bool now = parent_active && active_self_;
  // Ends the walk at a child whose own switch is off, so its subtree is left alone.
  if (now == active_in_hierarchy_) return;
  // Set before any hook, because Engine::transition() enables a component only if this is already
  // true.
  active_in_hierarchy_ = now;
  // Parents first on activation, children first on deactivation, like a scene graph walk.
  if (now) {
    engine_->activate_components(*this);
    engine_->notify_active_changed(*this, true);
    // Walks a copy, as hooks may add or move children.
    for (auto* ch : std::vector<GameObject*>(children_)) ch->refresh_active(now);
  } else {
    for (auto* ch : std::vector<GameObject*>(children_)) ch->refresh_active(now);
    engine_->deactivate_components(*this);
    engine_->notify_active_changed(*this, false);
  }
}

void GameObject::set_parent(GameObject* parent, bool keep_world) {
  if (parent == parent_) return;
  for (auto* p = parent; p; p = p->parent_)
    if (p == this) return;  // a parent cannot become its own descendant
  // The world pose is read before the links change, since it is derived through the old parent.
  const Vec3 wp = position();
  const Quat wr = rotation();
  const Vec3 ws = lossy_scale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  // Needed even without keep_world: the local values stay, but under the new parent they give
  // another world pose.
  moved();
  if (keep_world) {
    set_position(wp);
    set_rotation(wr);
    const Vec3 ps = parent_ ? parent_->lossy_scale() : Vec3(1, 1, 1);
    // A world scale of 2 under a parent scaled by 4 becomes a local scale of 0.5.
    set_local_scale(ws / ps);
  }
  // Comes last, so hooks see the object in its final place.
  refresh_active(parent_ ? parent_->active_in_hierarchy_ : true);
}

GameObject& GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

// Each segment is matched against direct children, and the first match is final: a sibling of the
// same name is not tried if the rest fails. An empty path returns this object.
GameObject* GameObject::find_child(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    const GameObject* next = nullptr;
    for (auto* ch : cur->children_)
      if (ch->name_ == head && !ch->destroy_pending_) {
        next = ch;
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<GameObject*>(cur);
}

std::string GameObject::path() const {
  if (!parent_) return name_;
  return parent_->path() + "/" + name_;
}

bool GameObject::path_ends_with(std::string_view tail) const {
  const GameObject* o = this;
  while (true) {
    auto slash = tail.rfind('/');
    std::string_view last = slash == std::string_view::npos ? tail : tail.substr(slash + 1);
    // Names are compared from the end upwards. A path with more segments than there are ancestors
    // runs out of parents and fails.
    if (!o || o->name_ != last) return false;
    if (slash == std::string_view::npos) return true;
    tail = tail.substr(0, slash);
    o = o->parent_;
  }
}

namespace {
std::uint64_t g_pose_versions = 0;  // one counter for all objects, so a version is never reused
}

void GameObject::moved() {
  // A dirty object has only dirty descendants, because refreshing a child refreshes its parent
  // first, so the walk can stop here.
  if (world_.dirty) return;
  world_.dirty = true;
  for (auto* ch : children_) ch->moved();
}

void GameObject::refresh_world() const {
  WorldPose& w = world_;
  if (!parent_) {
    w.position = local_position_;
    w.rotation = local_rotation_;
    w.scale = local_scale_;
  } else {
    const WorldPose& p = parent_->world();
    // Scale, then rotation, then offset: local x 1 under an unrotated parent at x 10 with scale 2
    // lands at x 12.
    w.position = p.position + p.rotation * (p.scale * local_position_);
    // Normalized so that rounding does not build up down the tree.
    w.rotation = glm::normalize(p.rotation * local_rotation_);
    w.scale = p.scale * local_scale_;
  }
  w.version = ++g_pose_versions;
  w.dirty = false;
}

void GameObject::set_position(const Vec3& p) {
  local_position_ = parent_ ? parent_->inverse_transform_point(p) : p;
  moved();
}

void GameObject::set_rotation(const Quat& q) {
  local_rotation_ =
      glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : glm::normalize(q));
  moved();
}

Vec3 GameObject::inverse_transform_point(const Vec3& world) const {
  const Vec3 s = lossy_scale();
  const Vec3 unrotated = glm::inverse(rotation()) * (world - position());
  // Undoes the steps of refresh_world() in reverse: world x 12 under that parent gives (12 - 10) /
  // 2 = 1. An axis with zero scale cannot be inverted and yields 0.
  return {s.x != 0 ? unrotated.x / s.x : 0, s.y != 0 ? unrotated.y / s.y : 0,
          s.z != 0 ? unrotated.z / s.z : 0};
}

void GameObject::look_at(const Vec3& target, const Vec3& up) {
  set_rotation(look_rotation(target - position(), up));
}

void GameObject::rotate_around(const Vec3& point, const Vec3& axis, float degrees) {
  const Quat q = angle_axis(degrees, axis);
  set_position(point + q * (position() - point));
  // Multiplying on the left turns about the world axis; rotate() multiplies on the right and so
  // turns about the object's own axes.
  set_rotation(q * rotation());
}

void GameObject::rotate(const Vec3& euler_deg) {
  set_local_rotation(local_rotation_ * quat_from_euler(euler_deg));
}

void GameObject::attach(std::unique_ptr<Component> c) {
  c->object_ = this;
  // The object's serial fills the high 32 bits and the attach count the low ones, so the order
  // follows object creation first and attachment second.
  c->order_ = (static_cast<std::uint64_t>(serial_) << 32) | attached_count_++;
  components_.push_back(std::move(c));
  // Must be last: outside a batch it may run on_create at once, which needs the object and order
  // set.
  engine_->component_attached(*components_.back());
}

void GameObject::destroy_component(Component& c) {
  if (!c.alive()) return;
  // Only marks the component; flush_destroys() runs its hooks and frees it.
  c.destroy_pending_ = true;
  engine_->destroys_pending_ = true;
}

bool GameObject::call(std::string_view operation) {
  // The first living component that has the operation decides the result, even if that is false.
  for (auto& c : components_)
    if (c->alive() && c->has_operation(operation)) return c->call(operation);
  return false;
}

}  // namespace dravoline
