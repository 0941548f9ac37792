/*
 * Runs the game: owns the objects, moves components through their life and advances everything
 * frame by frame. Destroys, scene loads and first starts are marked or queued, and frame() carries
 * them out in a fixed order: starts, fixed steps, updates, due calls, routines, late updates,
 * rendering, end-of-frame routines, then frees and scene changes. Hooks run in the middle of these
 * walks and may add, disable or destroy things, so lists are copied, swapped out or walked by
 * index. A destroyed component stays allocated until flush_destroys has removed the engine's
 * pointers to it.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_set>

#include "platform/audio/AudioSystem.h"

namespace dravoline {

Engine::Engine() : audio_(std::make_unique<AudioSystem>()) {}

std::size_t Engine::next_system_slot() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

Engine::~Engine() {
  // Tear down like a scene unload, so components see their disable and destroy hooks.
  for (auto& o : objects_) o->destroy_pending_ = true;
  destroys_pending_ = true;
  flush_destroys();
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
}

PrefsStore& Engine::prefs() {
  return *prefs_;
}
void Engine::set_prefs(std::shared_ptr<PrefsStore> prefs) {
  prefs_ = std::move(prefs);
}

GameObject& Engine::create(std::string name, GameObject* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& o = *objects_.back();
  o.serial_ = next_object_serial_++;
  if (parent) {
    o.parent_ = parent;
    parent->children_.push_back(&o);
    o.active_in_hierarchy_ = parent->active_in_hierarchy_;
  }
  return o;
}

GameObject& Engine::instantiate(const Template& tmpl, const Vec3& position, const Quat& rotation,
                                GameObject* parent) {
  // The batch holds back the hooks of what build attaches, so on_create sees the finished object
  // in its place. Inside an outer batch they wait for the outermost end_batch.
  begin_batch();
  GameObject& root = create(tmpl.name, parent);
  root.set_position(position);
  root.set_rotation(rotation);
  if (tmpl.build) tmpl.build(root);
  end_batch();
  return root;
}

// Marks only; teardown waits for flush_destroys. The early return skips a subtree already marked.
void Engine::destroy(GameObject& object) {
  if (object.destroy_pending_) return;
  object.destroy_pending_ = true;
  destroys_pending_ = true;
  for (auto* ch : object.children_) destroy(*ch);
}

void Engine::dont_destroy_on_load(GameObject& object) {
  // Set on the root because switch_scene looks just there, so the object's whole tree is kept.
  object.root().persistent_ = true;
}

GameObject* Engine::find(std::string_view path) const {
  for (auto& o : objects_)
    if (o->active_in_hierarchy_ && !o->destroy_pending_ && o->path_ends_with(path)) return o.get();
  return nullptr;
}

GameObject* Engine::find_with_tag(std::string_view tag) const {
  for (auto& o : objects_)
    if (o->active_in_hierarchy_ && !o->destroy_pending_ && o->tag_ == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> Engine::find_all_with_tag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (o->active_in_hierarchy_ && !o->destroy_pending_ && o->tag_ == tag) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> Engine::all_objects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (auto& o : objects_)
    if (!o->destroy_pending_) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> Engine::roots() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->parent_ && !o->destroy_pending_) out.push_back(o.get());
  return out;
}

// --- lifecycle -------------------------------------------------------------------------------

std::vector<Component*>& Engine::hook_list(std::uint8_t hook) {
  return hook == Component::kUpdate        ? updaters_
         : hook == Component::kFixedUpdate ? fixed_updaters_
                                           : late_updaters_;
}

void Engine::component_attached(Component& c) {
  for (std::uint8_t hook : {Component::kUpdate, Component::kFixedUpdate, Component::kLateUpdate}) {
    if (!(c.hooks_ & hook)) continue;
    auto& list = hook_list(hook);
    // The lists stay sorted by order_: a component of order 20 goes between 10 and 30, so one
    // added late to an old object is still visited before those of newer objects.
    auto at = std::upper_bound(
        list.begin(), list.end(), &c,
        [](const Component* a, const Component* b) { return a->order_ < b->order_; });
    list.insert(at, &c);
  }
  if (batch_depth_ > 0) {
    pending_create_.push_back(&c);
    return;
  }
  if (c.object_->active_in_hierarchy_) create_and_enable(c);
}

// life_ is set before on_create, on_enable or on_disable is called, so a hook that calls back in,
// for instance through set_enabled, meets the new state.
void Engine::transition(Component& c, Component::Life to) {
  using Life = Component::Life;
  if (c.life_ == Life::destroyed) return;
  switch (to) {
    case Life::attached:
      return;
    case Life::created:
      if (c.life_ == Life::attached) {
        c.life_ = Life::created;
        c.on_create();
      } else if (c.life_ == Life::enabled) {
        c.life_ = Life::created;
        c.on_disable();
      }
      return;
    case Life::enabled:
      if (c.life_ == Life::attached) transition(c, Life::created);  // its hook may move it on
      // Tested again because on_create may have switched the component off: set_enabled(false)
      // there finds it already at created, changes just the flag, and this test then leaves it at
      // created.
      if (c.life_ == Life::created && c.enabled_ && c.object_->active_in_hierarchy_) {
        c.life_ = Life::enabled;
        c.on_enable();
        // Also a component switched off before its start, which left the start queue then.
        if (!c.started_) pending_start_.push_back(&c);
      }
      return;
    case Life::destroyed:
      if (c.life_ == Life::enabled) transition(c, Life::created);
      if (c.life_ == Life::created) c.on_destroy();  // one never created hears nothing
      c.life_ = Life::destroyed;
      // Comes after the hooks, so that calls and routines they set up are dropped as well.
      scheduler_.cancel_all(&c);
      stop_routines(c);
      destroys_pending_ = true;
      return;
  }
}

void Engine::create_and_enable(Component& c) {
  transition(c, Component::Life::enabled);
}

void Engine::end_batch() {
  if (--batch_depth_ > 0) return;
  std::vector<Component*> todo;
  // Taken out of the member first, because the hooks below may attach components or open batches
  // of their own. A component on an inactive object leaves the queue still attached and is created
  // when its object is activated.
  todo.swap(pending_create_);
  for (Component* c : todo)
    if (c->object_->active_in_hierarchy_) create_and_enable(*c);
}

void Engine::activate_components(GameObject& o) {
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.life_ == Component::Life::attached && batch_depth_ > 0) {
      if (std::find(pending_create_.begin(), pending_create_.end(), &c) == pending_create_.end())
        pending_create_.push_back(&c);
      continue;
    }
    create_and_enable(c);
    if (!o.active_in_hierarchy_) return;  // a hook deactivated the object again
  }
}

void Engine::deactivate_components(GameObject& o) {
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.life_ == Component::Life::enabled) transition(c, Component::Life::created);
    // Also reaches components switched off on their own: set_enabled(false) leaves routines
    // running, while deactivating the object ends them.
    stop_routines(c);
  }
}

void Engine::notify_active_changed(GameObject& o, bool active) {
  for (auto& s : systems_) s->on_active_changed(o, active);
}

void Engine::run_pending_starts() {
  // Swapped with a kept list, so that neither gives its storage away and a frame allocates
  // nothing.
  starting_.swap(pending_start_);
  for (Component* c : starting_) {
    // A component enabled, disabled and enabled again before its start is queued twice; the second
    // entry is skipped here.
    if (c->started_) continue;
    if (c->life_ == Component::Life::enabled) {
      c->started_ = true;
      c->start();
    }
    // A component disabled before its start is queued again by its next enable.
  }
  starting_.clear();
}

// Components added during the walk are not started yet, so a copy of the list misses nothing;
// components destroyed during it stay allocated until the end of the frame. The started mark is
// what keeps a component made mid-frame from any frame hook before its start, which only the
// next frame's pending starts deliver.
template <typename F>
void Engine::for_each_live_component(std::uint8_t hook, F&& f) {
  // visiting_ is shared by these walks to reuse its storage, so f must not begin another walk.
  visiting_.assign(hook_list(hook).begin(), hook_list(hook).end());
  for (Component* c : visiting_)
    if (c->life_ == Component::Life::enabled && c->started_ && c->object_->active_in_hierarchy_)
      f(*c);
}

// --- routines ---------------------------------------------------------------------------------

void Engine::start_routine(Component& owner, Routine routine) {
  if (routine.done() || !owner.object_->active_in_hierarchy_ ||
      owner.life_ == Component::Life::destroyed)
    return;
  Routine::Handle h = routine.release();
  h.promise().engine = this;
  h.resume();
  // The first stretch may have finished the routine, or deactivated or destroyed its owner.
  // stop_routines could not catch that, as the routine is not in routines_ yet, so the handle is
  // destroyed here.
  if (h.done() || !owner.object_->active_in_hierarchy_ ||
      owner.life_ == Component::Life::destroyed) {
    h.destroy();
    return;
  }
  // Stamped with the current frame: a routine started during frame 7's updates that waits for the
  // next frame is passed over by frame 7's step and resumed in frame 8. A wait for the end of the
  // frame ignores the stamp and can end in frame 7.
  routines_.push_back({&owner, h, time_.frame_count_});
}

// Only clears the owner, because the routine may be the one now running, whose coroutine must not
// be destroyed; sweep_routines does that later.
void Engine::stop_routines(const Component& owner) {
  for (auto& r : routines_)
    if (r.owner == &owner) r.owner = nullptr;
}

void Engine::step_routines(bool end_of_frame_pass) {
  // Routines started during the pass lie beyond n and wait. Entries are copied because such a
  // start may reallocate routines_; indexes stay valid, as nothing is removed before the sweep.
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    RoutineEntry e = routines_[i];
    if (!e.owner || e.handle.done()) continue;
    auto& p = e.handle.promise();
    bool ready = false;
    if (end_of_frame_pass) {
      ready = p.wait == WaitKind::end_of_frame;
    } else if (time_.frame_count_ > e.last_frame) {
      switch (p.wait) {
        case WaitKind::next_frame:
          ready = true;
          break;
        case WaitKind::seconds:
          // The tolerance keeps rounding in the summed clock from costing an extra frame. This is
          // game time, so at a time scale of 0 the wait does not advance.
          ready = time_.time_ >= p.resume_at - 1e-9;
          break;
        case WaitKind::until:
          ready = !p.condition || p.condition();
          break;
        case WaitKind::end_of_frame:
          break;
      }
    }
    if (!ready) continue;
    routines_[i].last_frame = time_.frame_count_;
    e.handle.resume();
  }
  sweep_routines();
}

void Engine::sweep_routines() {
  std::erase_if(routines_, [](RoutineEntry& r) {
    if (r.owner && !r.handle.done()) return false;
    r.handle.destroy();
    return true;
  });
}

// --- destroy and scenes -------------------------------------------------------------------------

void Engine::flush_destroys() {
  if (!destroys_pending_) return;
  destroys_pending_ = false;
  ++frees_;
  std::unordered_set<const Component*> gone;
  // Teardown hooks may destroy more objects; repeat until nothing new is pending.
  for (bool again = true; again;) {
    again = false;
    // Children before parents: walk from the back, where children were created after parents.
    for (std::size_t i = objects_.size(); i-- > 0;) {
      GameObject& o = *objects_[i];
      if (!o.destroy_pending_) {
        // Components destroyed on their own go now, as objects do.
        for (std::size_t j = 0; j < o.components_.size(); ++j) {
          Component& c = *o.components_[j];
          if (!c.destroy_pending_ || c.life_ == Component::Life::destroyed) continue;
          transition(c, Component::Life::destroyed);
          again = true;
        }
        continue;
      }
      // The outer loop comes round again after any teardown; this mark keeps an object from being
      // torn down twice.
      if (o.torn_down_) continue;
      o.torn_down_ = true;
      again = true;
      for (std::size_t j = 0; j < o.components_.size(); ++j)
        transition(*o.components_[j], Component::Life::destroyed);
      // Children added since destroy() was called (or by the hooks above) go too.
      for (auto* ch : std::vector<GameObject*>(o.children_)) destroy(*ch);
      for (auto& s : systems_) s->on_destroyed(o);
    }
  }
  for (auto& o : objects_)
    for (auto& c : o->components_)
      if (c->life_ == Component::Life::destroyed) gone.insert(c.get());
  sweep_routines();
  auto is_gone = [&](Component* c) { return gone.count(c) > 0; };
  // These lists hold plain pointers and must lose the dead ones before the components are freed
  // below.
  std::erase_if(pending_start_, is_gone);
  std::erase_if(pending_create_, is_gone);
  std::erase_if(updaters_, is_gone);
  std::erase_if(fixed_updaters_, is_gone);
  std::erase_if(late_updaters_, is_gone);
  for (auto& o : objects_) {
    if (o->destroy_pending_) continue;
    std::erase_if(o->children_, [](GameObject* ch) { return ch->destroy_pending_; });
    std::erase_if(o->components_, [&](auto& c) { return c->life_ == Component::Life::destroyed; });
  }
  std::erase_if(objects_, [](auto& o) { return o->destroy_pending_; });
}

void Engine::register_scene(std::string name, SceneBuilder builder) {
  scenes_[std::move(name)] = std::move(builder);
}

bool Engine::has_scene(std::string_view name) const {
  return scenes_.find(name) != scenes_.end();
}

void Engine::load_scene(std::string_view name) {
  // Only noted, so running hooks keep their objects; frame() switches at its end. A second call in
  // the same frame replaces the first.
  pending_scene_ = std::string(name);
}

std::shared_ptr<SceneLoad> Engine::load_scene_async(std::string_view name) {
  auto load = std::make_shared<SceneLoad>();
  load->scene_ = std::string(name);
  async_loads_.push_back(load);
  return load;
}

void Engine::start(std::string_view first_scene) {
  switch_scene(std::string(first_scene));
}

void Engine::switch_scene(const std::string& name) {
  auto it = scenes_.find(name);
  // Checked before anything is torn down, so an unknown name leaves the current scene running.
  if (it == scenes_.end()) {
    log_.write("Scene '" + name + "' couldn't be loaded because it has not been added to the game");
    return;
  }
  for (auto& o : objects_)
    if (!o->root().persistent_) o->destroy_pending_ = true;
  destroys_pending_ = true;
  flush_destroys();
  // Loads that were waiting belong to the scene that is going away.
  async_loads_.clear();
  scene_name_ = name;
  // The builder finishes the whole scene before the first on_create runs, so hooks can find
  // objects built after their own.
  begin_batch();
  it->second(*this);
  end_batch();
}

// --- the frame ----------------------------------------------------------------------------------

void Engine::frame(double dt) {
  time_.unscaled_delta_ = dt;
  time_.unscaled_time_ += dt;
  time_.delta_time_ = dt * time_.time_scale_;
  time_.time_ += time_.delta_time_;
  ++time_.frame_count_;

  for (auto& s : systems_) s->on_frame_begin();
  run_pending_starts();

  time_.accumulator_ += time_.delta_time_;
  int steps = 0;
  while (time_.accumulator_ >= Time::kFixedStep - 1e-9) {
    if (steps == time_.max_fixed_steps_) {
      // For example, with a step of 0.02, a limit of 5 and 0.25 gathered, five steps leave 0.15,
      // cut here to about 0.01. time_ has already moved on by the full amount, so fixed_time_
      // falls behind it.
      time_.accumulator_ =
          std::fmod(time_.accumulator_, Time::kFixedStep);  // drop what we can't catch up
      break;
    }
    time_.in_fixed_step_ = true;
    time_.fixed_time_ += Time::kFixedStep;
    for_each_live_component(Component::kFixedUpdate, [](Component& c) { c.fixed_update(); });
    for (auto& s : systems_) s->on_fixed_step(Time::kFixedStep);
    time_.in_fixed_step_ = false;
    time_.accumulator_ -= Time::kFixedStep;
    ++steps;
  }

  for_each_live_component(Component::kUpdate, [](Component& c) { c.update(); });
  scheduler_.run_due(time_.time_);
  step_routines(false);
  for_each_live_component(Component::kLateUpdate, [](Component& c) { c.late_update(); });
  if (render_hook_) render_hook_();
  step_routines(true);
  input_.end_frame();

  flush_destroys();

  std::string next;
  if (!pending_scene_.empty()) next = std::exchange(pending_scene_, {});
  // An async load needs at least two frame ends: the first marks it ready, a later one activates
  // it if allowed. A name from load_scene takes precedence. The list is copied because an
  // activated load is erased from the member inside the loop.
  for (auto& load : std::vector<std::shared_ptr<SceneLoad>>(async_loads_)) {
    if (!load->ready_) {
      load->ready_ = true;
    } else if (load->allow_scene_activation && next.empty()) {
      load->done_ = true;
      next = load->scene_;
      std::erase(async_loads_, load);
    }
  }
  if (!next.empty()) switch_scene(next);
}

void Engine::deliver_trigger_enter(GameObject& trigger, Collider& other) {
  // Walked by index, as a hook may add components to the trigger's own object.
  for (std::size_t i = 0; i < trigger.components_.size(); ++i) {
    Component& c = *trigger.components_[i];
    // Like physics callbacks elsewhere, trigger hooks reach disabled components too.
    if (c.receiving()) c.on_trigger_enter(other);
  }
}

void Engine::deliver_trigger_exit(GameObject& trigger, Collider& other) {
  for (std::size_t i = 0; i < trigger.components_.size(); ++i) {
    Component& c = *trigger.components_[i];
    if (c.receiving()) c.on_trigger_exit(other);
  }
}

}  // namespace dravoline
