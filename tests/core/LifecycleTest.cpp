// Component lifecycle, the order of one frame, creation batches and deferred destroys.

#include <gmock/gmock.h>

#include <array>

#include "platform/core/EngineSystem.h"
#include "support/EngineFixture.h"

namespace dravoline::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

using LifecycleTest = EngineFixture;

// Creation and enabling happen inside the call that adds the component, while start waits for the
// next frame. Taking the events also empties the list, so each check sees only what came after the
// previous one.
TEST_F(LifecycleTest, ActiveObjectCreatesAndEnablesAtOnceAndStartsBeforeTheFirstUpdate) {
  GameObject& o = make("A");
  Probe& p = probe(o, "a");
  EXPECT_THAT(take_events(), ElementsAre("a:create", "a:enable"));
  EXPECT_EQ(p.starts, 0);
  EXPECT_EQ(p.updates, 0);

  step();
  EXPECT_THAT(take_events(), ElementsAre("a:start"));
  EXPECT_EQ(p.updates, 1);
  step(3);
  EXPECT_EQ(p.starts, 1);
  // One update from the first step and three from the second make 4.
  EXPECT_EQ(p.updates, 4);
}

// The child is never switched off itself; its inactive parent alone is enough to hold back every
// event, however many frames pass.
TEST_F(LifecycleTest, ComponentOnAnInactiveObjectWaitsUntilTheObjectIsFirstActive) {
  GameObject& parent = make("Parent");
  parent.set_active(false);
  GameObject& child = make("Child", &parent);
  Probe& p = probe(child, "c");
  step(3);
  EXPECT_THAT(take_events(), IsEmpty());

  parent.set_active(true);
  EXPECT_THAT(take_events(), ElementsAre("c:create", "c:enable"));
  step();
  EXPECT_THAT(take_events(), ElementsAre("c:start"));

  // Deactivation and activation come again; creation and start never do.
  parent.set_active(false);
  EXPECT_THAT(take_events(), ElementsAre("c:disable"));
  step(2);
  // The one update is from the step before the parent was switched off; the two frames spent
  // inactive add none.
  EXPECT_EQ(p.updates, 1);
  parent.set_active(true);
  step();
  EXPECT_THAT(take_events(), ElementsAre("c:enable"));
  EXPECT_EQ(p.creates, 1);
  EXPECT_EQ(p.starts, 1);
  EXPECT_EQ(p.updates, 2);
}

TEST_F(LifecycleTest, DisabledWhenTheComponentIsSwitchedOffAndWhenDestroyedWhileEnabled) {
  GameObject& o = make("A");
  Probe& p = probe(o, "a");
  step();
  take_events();

  p.set_enabled(false);
  // Switching off what is already off must not report a second disable.
  p.set_enabled(false);
  EXPECT_THAT(take_events(), ElementsAre("a:disable"));
  step();
  EXPECT_EQ(p.updates, 1);
  p.set_enabled(true);
  EXPECT_THAT(take_events(), ElementsAre("a:enable"));

  // Destroying only marks the object. The events come at the end of the next step, with disable
  // first because the component is still enabled.
  engine.destroy(o);
  EXPECT_THAT(take_events(), IsEmpty());
  step();
  EXPECT_THAT(take_events(), ElementsAre("a:disable", "a:destroy"));
}

// The first probe heard its disable when its object was switched off, so only destroy is left for
// it. The second never heard create, so it gets no destroy either.
TEST_F(LifecycleTest, DestroyedWhileInactiveIsNotDisabledAgainAndNeverCreatedIsNotDestroyed) {
  GameObject& shown = make("Shown");
  probe(shown, "shown");
  shown.set_active(false);
  GameObject& hidden = make("Hidden");
  hidden.set_active(false);
  probe(hidden, "hidden");
  take_events();

  engine.destroy(shown);
  engine.destroy(hidden);
  step();
  EXPECT_THAT(take_events(), ElementsAre("shown:destroy"));
}

// Destroying one component waits for the end of the frame, as destroying an object does: from
// the call on, lookups and named calls no longer find it; it updates out the frame, then hears
// its disable and destroy, and its scheduled calls and routines end with it.
TEST_F(LifecycleTest, ADestroyedComponentGoesAtTheEndOfTheFrame) {
  GameObject& o = make("A");
  Probe& keep = probe(o, "keep");
  Probe& gone = probe(o, "gone");
  step();
  take_events();
  // From here on this probe also records its fixed, update and late hooks. The other probe does
  // not, so the list below holds only the events of the one being removed.
  gone.frame_hooks = true;

  o.destroy_component(gone);
  // A repeated request is harmless: the component still hears disable and destroy once each.
  o.destroy_component(gone);
  EXPECT_THAT(take_events(), IsEmpty());
  EXPECT_EQ(o.get_component<Probe>(), &keep);
  // The probe that stays was added first, so a lookup for a single component would return it
  // anyway; the full list is what shows that the other one has dropped out.
  std::vector<Probe*> found;
  o.get_components_in_children(found);
  EXPECT_THAT(found, ElementsAre(&keep));
  step();
  EXPECT_THAT(take_events(), ElementsAre("gone:fixed", "gone:update", "gone:late", "gone:disable",
                                         "gone:destroy"));
  EXPECT_EQ(o.components().size(), 1u);
  step();
  EXPECT_THAT(take_events(), IsEmpty());
}

// A component switched off before its first frame, or built switched off, still starts once it
// is switched on, and then updates.
TEST_F(LifecycleTest, ComponentSwitchedOnAfterMissingItsStartStartsAndUpdates) {
  GameObject& o = make("A");
  Probe& early = probe(o, "early");
  // This one has already heard create and enable by the time it is switched off, and has only
  // missed its start.
  early.set_enabled(false);

  // Inside a batch creation is held back, so this probe is switched off before it is created. It
  // then hears create at the end of the batch but no enable.
  engine.begin_batch();
  Probe& built = probe(o, "built");
  built.set_enabled(false);
  engine.end_batch();

  step(2);
  EXPECT_EQ(early.starts + built.starts, 0);
  EXPECT_EQ(built.creates, 1);
  EXPECT_EQ(built.enables, 0);

  early.set_enabled(true);
  built.set_enabled(true);
  step(2);
  EXPECT_EQ(early.starts, 1);
  EXPECT_EQ(built.starts, 1);
  // Two steps give two updates; the frames missed while switched off are not made up.
  EXPECT_EQ(early.updates, 2);
  EXPECT_EQ(built.updates, 2);
}

TEST_F(LifecycleTest, ComponentAddedDuringAFrameStartsInTheNextFrameBeforeItsFirstUpdate) {
  struct Spawner : Component {
    Probe* spawned = nullptr;
    void update() override {
      // The probe appears in the update of the first frame, too late to start in it. The second
      // frame then gives it one start and one update, which is why two steps leave both counts at
      // 1.
      if (!spawned) spawned = &object().add_component<Probe>();
    }
  };
  GameObject& o = make("A");
  auto& s = o.add_component<Spawner>();
  step(2);
  ASSERT_NE(s.spawned, nullptr);
  EXPECT_EQ(s.spawned->starts, 1);
  EXPECT_EQ(s.spawned->updates, 1);
}

// A component made while the frame is under way, at any stage of it, hears its start before any
// of its own frame hooks.
TEST_F(LifecycleTest, ComponentMadeAtAnyStageOfAFrameStartsBeforeItsFrameHooks) {
  enum class Stage { start, fixed, update, scheduled, routine, late };
  // Makes one probe at the chosen stage, either directly or from a template, so one component
  // covers all twelve combinations.
  struct Spawner : Component {
    Stage stage = Stage::update;
    bool by_template = false;
    std::vector<std::string>* events = nullptr;
    Probe* made = nullptr;

    void make() {
      // The hooks and calls can come round again in later frames; this keeps it to a single probe.
      if (made) return;
      if (by_template) {
        // The probe records its frame hooks from the start, so a hook that ran before start would
        // show up ahead of it in the list.
        const Template t{"Made", [this](GameObject& root) {
                           made = &root.add_component<Probe>("made", events);
                           made->frame_hooks = true;
                         }};
        engine().instantiate(t, {}, identity_quat());
      } else {
        made = &engine().create("Made").add_component<Probe>("made", events);
        made->frame_hooks = true;
      }
    }
    // Waits one frame first, so that the probe is made when the engine resumes the routine and not
    // inside start, where the routine is begun.
    Routine make_next_frame() {
      co_await next_frame();
      make();
    }
    void start() override {
      if (stage == Stage::start) make();
      // A delay of 0 still goes through the scheduler, so the probe is made in the stage for
      // scheduled calls and not within start.
      if (stage == Stage::scheduled) invoke<&Spawner::make>(0);
      if (stage == Stage::routine) start_routine(make_next_frame());
    }
    void fixed_update() override {
      if (stage == Stage::fixed) make();
    }
    void update() override {
      if (stage == Stage::update) make();
    }
    void late_update() override {
      if (stage == Stage::late) make();
    }
    std::span<const Operation> operations() const override {
      static constexpr std::array ops{op<&Spawner::make>("Make")};
      return ops;
    }
  };
  const std::pair<Stage, const char*> stages[] = {
      {Stage::start, "start"},          {Stage::fixed, "fixed update"},
      {Stage::update, "update"},        {Stage::scheduled, "scheduled call"},
      {Stage::routine, "routine step"}, {Stage::late, "late update"}};
  for (const auto& [stage, what] : stages)
    for (bool by_template : {false, true}) {
      SCOPED_TRACE(std::string("made during ") + what + (by_template ? ", from a template" : ""));
      GameObject& o = make("Spawner");
      auto& s = o.add_component<Spawner>();
      s.stage = stage;
      s.by_template = by_template;
      s.events = &events;
      take_events();
      // A step of exactly this length runs one fixed update a frame, so the fixed stage is reached
      // each time. Three frames leave room for a probe made late in one frame to start and run in
      // the next.
      step(3, Time::kFixedStep);  // one fixed step a frame
      ASSERT_NE(s.made, nullptr);
      auto ev = take_events();
      // Create and enable rightly come before start, so they are taken out and the first event
      // left has to be the start.
      std::erase_if(ev,
                    [](const std::string& e) { return e == "made:create" || e == "made:enable"; });
      ASSERT_FALSE(ev.empty());
      EXPECT_EQ(ev.front(), "made:start");
      EXPECT_EQ(s.made->starts, 1);
      // The exact number depends on the stage at which the probe was made, so only a minimum is
      // checked.
      EXPECT_GE(s.made->late_updates, 1);
      // Both objects are removed and their last events thrown away, so the next combination begins
      // with an empty list.
      engine.destroy(o);
      engine.destroy(s.made->object());
      step();
      take_events();
    }
}

// --- one frame ----------------------------------------------------------------------------------

class Stages : public Component {
 public:
  // The test's own list, shared with StageSystem and the hooks so that entries from different
  // sources fall into one order. It must be set before the first step, since note writes through
  // it.
  std::vector<std::string>* events = nullptr;
  GameObject* doomed = nullptr;

  void note(const std::string& what) { events->push_back(what); }
  // Also notes whether the key is already seen as down, which shows that input is ready before the
  // first start of the frame.
  void start() override { note(input().key_down("g") ? "start (g down)" : "start"); }
  void fixed_update() override { note("fixed"); }
  // Asks for a destroy and a scene change in the middle of the frame, so that the test can show
  // both waiting until the frame has finished.
  void update() override {
    note("update");
    engine().destroy(*doomed);
    engine().load_scene("Next");
  }
  void late_update() override { note("late"); }
  void Tick() { note("scheduled"); }

  Routine after_next_frame() {
    co_await next_frame();
    note("routine");
  }
  Routine at_end_of_frame() {
    co_await end_of_frame();
    note("end of frame");
  }

  std::span<const Operation> operations() const override {
    static constexpr std::array ops{op<&Stages::Tick>("Tick")};
    return ops;
  }
};

// Reports the points of the frame that a component has no hook for: its beginning and the physics
// step. It holds a reference to the list, which therefore has to outlive the system.
class StageSystem : public EngineSystem {
 public:
  explicit StageSystem(std::vector<std::string>& events) : events_(events) {}
  void on_frame_begin() override { events_.push_back("frame begin"); }
  void on_fixed_step(double) override { events_.push_back("physics"); }

 private:
  std::vector<std::string>& events_;
};

TEST_F(LifecycleTest, OneFrameRunsItsStagesInOrder) {
  // The builder writes its entry when the scene is really switched, not when load_scene is called.
  engine.register_scene("Next", [this](Engine&) { events.push_back("scene switch"); });
  engine.add_system<StageSystem>(events);
  // Made before the other object, so its start is expected first.
  GameObject& doomed = make("Doomed");
  probe(doomed, "doomed");
  GameObject& o = make("Stages");
  auto& s = o.add_component<Stages>();
  s.events = &events;
  s.doomed = &doomed;
  // The name is matched against the entries of operations(), and the delay of 0 lets the call run
  // within the coming frame.
  s.invoke("Tick", 0);
  s.start_routine(s.after_next_frame());
  s.start_routine(s.at_end_of_frame());
  engine.set_render_hook([this] { events.push_back("render"); });
  engine.input().press_key("g");
  // Drops the create and enable events from the setup, so the list begins with the frame itself.
  take_events();

  step(1, Time::kFixedStep);  // exactly one fixed step
  // The routine was begun before this step, so its wait for the next frame ends here, after the
  // scheduled call. The destroy and the scene switch were requested during update, yet they come
  // after rendering and the end-of-frame routine, with the destroy first.
  EXPECT_THAT(take_events(),
              ElementsAre("frame begin", "doomed:start", "start (g down)", "fixed", "physics",
                          "update", "scheduled", "routine", "late", "render", "end of frame",
                          "doomed:disable", "doomed:destroy", "scene switch"));
  EXPECT_EQ(engine.scene_name(), "Next");
  // A key press counts as newly down for one frame only.
  EXPECT_FALSE(engine.input().key_down("g"));
}

// --- creation batches ---------------------------------------------------------------------------

TEST_F(LifecycleTest, SceneBuildersAndTemplatesFillFieldsBeforeCreation) {
  // The builder runs as a batch: create is held back until it is done, so value_at_create holds 42
  // and 7 and not the value the field had before the assignment.
  engine.register_scene("Built", [](Engine& e) {
    GameObject& holder = e.create("Holder");
    holder.add_component<Probe>().value = 42;
    GameObject& child = e.create("Child", &holder);
    child.add_component<Probe>().value = 7;
  });
  engine.start("Built");
  ASSERT_NE(engine.find("Holder"), nullptr);
  EXPECT_EQ(engine.find("Holder")->get_component<Probe>()->value_at_create, 42);
  EXPECT_EQ(engine.find("Holder/Child")->get_component<Probe>()->value_at_create, 7);

  // A template is filled under the same rule, including the children its function adds. The
  // function runs anew for each copy, so every copy gets a lid of its own.
  const Template box{"Box", [](GameObject& root) {
                       root.add_component<Probe>().value = 5;
                       GameObject& lid = root.engine().create("Lid", &root);
                       lid.add_component<Probe>().value = 6;
                     }};
  GameObject& a = engine.instantiate(box, {1, 2, 3}, quat_from_euler({0, 90, 0}));
  GameObject& b = engine.instantiate(box, {4, 5, 6}, identity_quat());
  EXPECT_NE(&a, &b);
  EXPECT_EQ(a.name(), "Box");
  EXPECT_TRUE(near(a.position(), {1, 2, 3}));
  EXPECT_TRUE(near(b.position(), {4, 5, 6}));
  for (GameObject* copy : {&a, &b}) {
    EXPECT_EQ(copy->get_component<Probe>()->value_at_create, 5);
    ASSERT_NE(copy->find_child("Lid"), nullptr);
    EXPECT_EQ(copy->find_child("Lid")->get_component<Probe>()->value_at_create, 6);
  }
  EXPECT_NE(a.find_child("Lid"), b.find_child("Lid"));
}

// --- deferred destroy ---------------------------------------------------------------------------

TEST_F(LifecycleTest, DestroyedObjectLivesToTheEndOfTheFrameWithItsChildren) {
  GameObject& parent = make("Parent");
  GameObject& child = make("Child", &parent);
  // Only the parent records its frame hooks, which is what the order checks below rely on.
  probe(parent, "parent").frame_hooks = true;
  probe(child, "child");
  GameObject& keeper = make("Keeper");
  step();
  take_events();

  engine.destroy(parent);
  // The mark reaches the children within the call itself. From then on neither can be found by
  // name or listed, though references to them stay usable until the frame ends.
  EXPECT_TRUE(parent.destroyed());
  EXPECT_TRUE(child.destroyed());
  EXPECT_EQ(parent.name(), "Parent");  // still there until the frame ends
  EXPECT_EQ(engine.find("Parent"), nullptr);
  EXPECT_EQ(engine.find("Child"), nullptr);
  EXPECT_THAT(engine.all_objects(), ElementsAre(&keeper));
  EXPECT_THAT(take_events(), IsEmpty());

  step();
  const auto ev = take_events();
  // Gives the position of an event, or the size of the list if it is missing. A missing update
  // therefore fails the order checks, and a position below the size proves that the event was
  // there.
  auto at = [&](const char* e) { return std::find(ev.begin(), ev.end(), e) - ev.begin(); };
  EXPECT_LT(at("parent:update"), at("parent:destroy"));  // it still ran its frame
  EXPECT_LT(at("parent:late"), at("parent:destroy"));
  for (const char* e : {"parent:disable", "parent:destroy", "child:disable", "child:destroy"})
    EXPECT_LT(at(e), static_cast<std::ptrdiff_t>(ev.size())) << e;
  EXPECT_THAT(engine.roots(), ElementsAre(&keeper));
}

// Something created under an object that is already on its way out goes with it, instead of
// being left with a parent that no longer exists.
TEST_F(LifecycleTest, ChildAddedToAnObjectBeingDestroyedIsDestroyedWithIt) {
  struct SpawnOnDestroy : Component {
    // Adds a child while its parent is already being torn down, the latest moment at which one can
    // appear.
    void on_destroy() override { engine().create("Debris", &object()); }
  };
  GameObject& parent = make("Parent");
  parent.add_component<SpawnOnDestroy>();
  engine.destroy(parent);
  // Added after the destroy call but before the frame that carries it out, so it never got the
  // mark that the call itself hands to existing children.
  GameObject& late = make("Late", &parent);
  probe(late, "late");
  step();
  // One step is enough for the parent and both late children; neither is left over for a later
  // frame.
  EXPECT_THAT(engine.all_objects(), IsEmpty());
  EXPECT_THAT(take_events(), ::testing::Contains("late:destroy"));
}

}  // namespace
}  // namespace dravoline::test
