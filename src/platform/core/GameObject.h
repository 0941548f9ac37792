#pragma once
// A game object: a name, a tag, an active flag, a place in a hierarchy with a transform, and
// components. Objects are owned by the engine; create them with Engine::create.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Tags.h"

namespace dravoline {

class Engine;

class GameObject {
 public:
  GameObject(Engine& engine, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  Engine& engine() const { return *engine_; }
  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string_view tag) { tag_ = tag; }
  bool compare_tag(std::string_view tag) const { return tag_ == tag; }

  // Own flag, and whether this object and all its parents are active.
  bool active_self() const { return active_self_; }
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  void set_active(bool active);
  bool destroyed() const { return destroy_pending_; }

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  GameObject* child(std::size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
  }
  std::size_t child_count() const { return children_.size(); }
  // Keeps the world pose when keep_world is true, like re-parenting in an editor.
  void set_parent(GameObject* parent, bool keep_world = true);
  GameObject& root();
  // A descendant by relative path ("Panel/Button"), or null.
  GameObject* find_child(std::string_view path) const;
  // Full path from the root ("Canvas/Quit_panel/Quit").
  std::string path() const;
  // Whether the path ends with `tail` at a name boundary ("Quit_panel/Quit", or "Quit").
  bool path_ends_with(std::string_view tail) const;

  // Transform: local values are relative to the parent.
  const Vec3& local_position() const { return local_position_; }
  const Quat& local_rotation() const { return local_rotation_; }
  const Vec3& local_scale() const { return local_scale_; }
  void set_local_position(const Vec3& p) {
    local_position_ = p;
    moved();
  }
  void set_local_rotation(const Quat& q) {
    local_rotation_ = glm::normalize(q);
    moved();
  }
  void set_local_scale(const Vec3& s) {
    local_scale_ = s;
    moved();
  }
  Vec3 local_euler_angles() const { return euler_from_quat(local_rotation_); }
  void set_local_euler_angles(const Vec3& deg) {
    local_rotation_ = quat_from_euler(deg);
    moved();
  }

  // World values are cached and worked out again only after this object or an ancestor moved.
  Vec3 position() const { return world().position; }
  Quat rotation() const { return world().rotation; }
  Vec3 lossy_scale() const { return world().scale; }
  // Changes whenever the world pose or scale may have changed, so a reader that keeps a copy can
  // tell when to look again.
  std::uint64_t pose_version() const { return world().version; }
  void set_position(const Vec3& p);
  void set_rotation(const Quat& q);
  Vec3 euler_angles() const { return euler_from_quat(rotation()); }
  void set_euler_angles(const Vec3& deg) { set_rotation(quat_from_euler(deg)); }
  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  Vec3 transform_point(const Vec3& local) const {
    const WorldPose& w = world();
    return w.position + w.rotation * (w.scale * local);
  }
  Vec3 inverse_transform_point(const Vec3& world) const;
  void look_at(const Vec3& target, const Vec3& up = {0, 1, 0});
  // Turns the object about a world axis through a world point.
  void rotate_around(const Vec3& point, const Vec3& axis, float degrees);
  void rotate(const Vec3& euler_deg);  // about local axes, z then x then y

  // Components.
  template <typename T, typename... Args>
  T& add_component(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    owned->hooks_ = Component::hooks_of<T>();
    attach(std::move(owned));
    return ref;
  }
  template <typename T>
  T* get_component() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive()) return t;
    return nullptr;
  }
  template <typename T>
  T* get_component_in_children() const {
    if (auto* t = get_component<T>()) return t;
    for (auto* ch : children_)
      if (auto* t = ch->get_component_in_children<T>()) return t;
    return nullptr;
  }
  template <typename T>
  void get_components_in_children(std::vector<T*>& out, bool include_inactive = true) const {
    if (!include_inactive && !active_in_hierarchy_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive()) out.push_back(t);
    for (auto* ch : children_) ch->get_components_in_children(out, include_inactive);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Destroyed at the end of the frame, like an object; lookups no longer see it.
  void destroy_component(Component& c);

  // Calls the named operation on the first component that has it; false when none does.
  bool call(std::string_view operation);

 private:
  friend class Engine;
  struct WorldPose {
    Vec3 position{0, 0, 0};
    Quat rotation = identity_quat();
    Vec3 scale{1, 1, 1};
    std::uint64_t version = 0;
    bool dirty = true;
  };

  void attach(std::unique_ptr<Component> c);
  void refresh_active(bool parent_active);
  // Marks this object's world pose and its descendants' stale. A stale parent implies stale
  // children, so the walk stops at a subtree that is stale already.
  void moved();
  const WorldPose& world() const {
    if (world_.dirty) refresh_world();
    return world_;
  }
  void refresh_world() const;

  Engine* engine_;
  std::string name_;
  std::string tag_{kUntagged};
  bool active_self_ = true;
  bool active_in_hierarchy_ = true;
  bool destroy_pending_ = false;
  bool persistent_ = false;
  bool torn_down_ = false;
  std::uint32_t serial_ = 0;          // creation order, set by the engine
  std::uint32_t attached_count_ = 0;  // components attached so far
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 local_position_{0, 0, 0};
  Quat local_rotation_ = identity_quat();
  Vec3 local_scale_{1, 1, 1};
  mutable WorldPose world_;
};

}  // namespace dravoline
