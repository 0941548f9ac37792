#pragma once
// The engine: owns the objects of the active scene and of the kept objects, the clocks, input,
// scheduled calls, routines, scenes, the log and the services the game calls.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Screen.h"
#include "platform/core/Settings.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/core/UrlOpener.h"

namespace dravoline {

class PrefsStore;
class AudioSystem;

// The handle of an asynchronous scene load. The scene is built in the frame after the load was
// started; it replaces the active scene at the end of the first frame in which activation is
// allowed.
class SceneLoad {
 public:
  bool allow_scene_activation = false;
  bool is_done() const { return done_; }
  float progress() const { return done_ ? 1.0f : (ready_ ? 0.9f : 0.0f); }
  const std::string& scene() const { return scene_; }

 private:
  friend class Engine;
  std::string scene_;
  bool ready_ = false;
  bool done_ = false;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Services.
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Input& input() { return input_; }
  const Input& input() const { return input_; }
  Log& log() { return log_; }
  Scheduler& scheduler() { return scheduler_; }
  Settings& settings() { return settings_; }
  const Settings& settings() const { return settings_; }
  Screen& screen() { return screen_; }
  UrlOpener& urls() { return urls_; }
  AudioSystem& audio() { return *audio_; }
  PrefsStore& prefs();
  bool has_prefs() const { return prefs_ != nullptr; }
  void set_prefs(std::shared_ptr<PrefsStore> prefs);
  // The application's persistent data folder; empty when the run has none (bare engines).
  const std::filesystem::path& data_dir() const { return data_dir_; }
  void set_data_dir(std::filesystem::path dir) { data_dir_ = std::move(dir); }
  // The run's seed, for draws that a player's starts should not share (the backscreen shuffle):
  // 0 unless the run sets one. Windowed play sets it from the system's random source; headless
  // runs (the scenario runner, tests, screenshots, the bench) keep it fixed, so they repeat.
  std::uint64_t run_seed() const { return run_seed_; }
  void set_run_seed(std::uint64_t seed) { run_seed_ = seed; }

  template <typename T, typename... Args>
  T& add_system(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    systems_.push_back(std::move(owned));
    return ref;
  }
  // The first system that is a T, or null. The cars ask for theirs every step, so the scan and
  // its casts run once per type; a found system is kept until it goes.
  template <typename T>
  T* system() const {
    const std::size_t slot = system_slot<T>();
    if (slot < found_systems_.size()) {
      const FoundSystem& f = found_systems_[slot];
      if (f.index < systems_.size() && systems_[f.index].get() == f.base)
        return static_cast<T*>(f.typed);
    }
    for (std::size_t i = 0; i < systems_.size(); ++i)
      if (auto* t = dynamic_cast<T*>(systems_[i].get())) {
        if (slot >= found_systems_.size()) found_systems_.resize(slot + 1);
        found_systems_[slot] = {systems_[i].get(), t, i};
        return t;
      }
    return nullptr;
  }

  // Objects.
  GameObject& create(std::string name, GameObject* parent = nullptr);
  GameObject& instantiate(const Template& tmpl, const Vec3& position, const Quat& rotation,
                          GameObject* parent = nullptr);
  // Destroyed at the end of the frame, with its children.
  void destroy(GameObject& object);
  // Counts the ends of frames that freed destroyed objects or components. A component pointer
  // kept since the count was last read is still valid while the count stays (check alive()).
  std::uint64_t frees() const { return frees_; }
  void dont_destroy_on_load(GameObject& object);

  // Lookups see active objects only. Components are found whether or not they are enabled (the
  // game looks up the follow camera while a mission has switched it off).
  GameObject* find(std::string_view path_or_name) const;
  GameObject* find_with_tag(std::string_view tag) const;
  std::vector<GameObject*> find_all_with_tag(std::string_view tag) const;
  template <typename T>
  T* find_object_of_type() const {
    for (auto& o : objects_)
      if (o->active_in_hierarchy_ && !o->destroy_pending_)
        for (auto& c : o->components_)
          if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive()) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> find_objects_of_type() const {
    std::vector<T*> out;
    find_objects_of_type(out);
    return out;
  }
  // The same into a kept list, which keeps its storage from one call to the next.
  template <typename T>
  void find_objects_of_type(std::vector<T*>& out) const {
    out.clear();
    for (auto& o : objects_)
      if (o->active_in_hierarchy_ && !o->destroy_pending_)
        for (auto& c : o->components_)
          if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive()) out.push_back(t);
  }
  // Every object, active or not, in creation order (for the scenario runner and the renderer).
  std::vector<GameObject*> all_objects() const;
  std::vector<GameObject*> roots() const;

  // Creation batches: components added inside a batch are created (and enabled) when the
  // outermost batch ends, so a builder can fill in their fields first. Scene builders and
  // templates run inside a batch.
  void begin_batch() { ++batch_depth_; }
  void end_batch();

  // Scenes.
  using SceneBuilder = std::function<void(Engine&)>;
  void register_scene(std::string name, SceneBuilder builder);
  bool has_scene(std::string_view name) const;
  // Replaces the active scene at the end of this frame.
  void load_scene(std::string_view name);
  std::shared_ptr<SceneLoad> load_scene_async(std::string_view name);
  // Loads the first scene at once (before the first frame).
  void start(std::string_view first_scene);
  const std::string& scene_name() const { return scene_name_; }

  // Runs one frame of dt seconds of unscaled time.
  void frame(double dt);
  void set_render_hook(std::function<void()> hook) { render_hook_ = std::move(hook); }

  void quit() { quit_requested_ = true; }
  bool quit_requested() const { return quit_requested_; }

  // Trigger contacts, from the physics world (or a test): delivered to every component of the
  // trigger's object.
  void deliver_trigger_enter(GameObject& trigger, Collider& other);
  void deliver_trigger_exit(GameObject& trigger, Collider& other);

  // Routines (see Component::start_routine).
  void start_routine(Component& owner, Routine routine);
  void stop_routines(const Component& owner);
  std::size_t routine_count() const { return routines_.size(); }

 private:
  friend class GameObject;
  friend class Component;

  struct RoutineEntry {
    Component* owner;  // null once stopped; the frame is freed at the next sweep
    Routine::Handle handle;
    long last_frame;  // frame of the last resumption
  };

  void component_attached(Component& c);
  // The one place a component's life moves on (see Component::Life): towards `to`, delivering
  // on_create, on_enable, on_disable and on_destroy on the way. `enabled` is reached only while
  // the switch is on and the object active; `created` from `enabled` disables.
  void transition(Component& c, Component::Life to);
  void create_and_enable(Component& c);
  void sweep_routines();
  void activate_components(GameObject& o);
  void deactivate_components(GameObject& o);
  void notify_active_changed(GameObject& o, bool active);
  void step_routines(bool end_of_frame);
  void run_pending_starts();
  void flush_destroys();
  void free_object(GameObject& o);
  void switch_scene(const std::string& name);
  template <typename F>
  void for_each_live_component(std::uint8_t hook, F&& f);
  std::vector<Component*>& hook_list(std::uint8_t hook);

  Time time_;
  Input input_;
  Log log_;
  Scheduler scheduler_;
  Settings settings_;
  Screen screen_;
  UrlOpener urls_;
  std::unique_ptr<AudioSystem> audio_;
  std::shared_ptr<PrefsStore> prefs_;
  std::filesystem::path data_dir_;
  std::uint64_t run_seed_ = 0;
  // By system_slot<T>(): the system that system<T>() found, and where it stood. Declared before
  // the systems, so it outlives them: a system may look another up while it is torn down.
  struct FoundSystem {
    EngineSystem* base = nullptr;
    void* typed = nullptr;
    std::size_t index = 0;
  };
  mutable std::vector<FoundSystem> found_systems_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  static std::size_t next_system_slot();
  template <typename T>
  static std::size_t system_slot() {
    static const std::size_t slot = next_system_slot();
    return slot;
  }

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<RoutineEntry> routines_;
  std::vector<Component*> pending_create_;
  std::vector<Component*> pending_start_;
  std::vector<Component*> starting_;  // the starts being run
  // The components that override update, fixed_update and late_update, in visiting order.
  std::vector<Component*> updaters_, fixed_updaters_, late_updaters_;
  std::vector<Component*> visiting_;  // the list being walked, copied (hooks may add to it)
  std::uint32_t next_object_serial_ = 1;
  int batch_depth_ = 0;
  bool destroys_pending_ = false;
  std::uint64_t frees_ = 0;

  std::map<std::string, SceneBuilder, std::less<>> scenes_;
  std::string scene_name_;
  std::string pending_scene_;
  std::vector<std::shared_ptr<SceneLoad>> async_loads_;
  std::function<void()> render_hook_;
  bool quit_requested_ = false;
};

}  // namespace dravoline
