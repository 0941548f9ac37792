// Scenes: registered by name, switched at the end of a frame, loaded asynchronously, kept objects.

#include <gmock/gmock.h>

#include "support/EngineFixture.h"

namespace dravoline::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// Follows scene loads through to the objects they leave behind. Two scenes are registered, each
// building one object whose probe reports under the scene's name, so both the object names and the
// event list show which scene is live. start() builds a scene at once, whereas load_scene() and an
// allowed asynchronous load take effect at the end of a step.
class SceneTest : public EngineFixture {
 protected:
  void SetUp() override {
    for (const char* name : {"First", "Second"})
      engine.register_scene(name, [this, name](Engine& e) {
        GameObject& o = e.create(std::string(name) + "Object");
        // The probe gets the event list directly, since the builder runs later, inside the engine.
        o.add_component<Probe>(name, &events);
      });
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (GameObject* o : engine.all_objects()) out.push_back(o->name());
    return out;
  }
};

TEST_F(SceneTest, LoadReplacesTheActiveSceneAtTheEndOfTheFrame) {
  EXPECT_TRUE(engine.has_scene("First"));
  EXPECT_FALSE(engine.has_scene("Third"));
  engine.start("First");
  EXPECT_EQ(engine.scene_name(), "First");
  EXPECT_THAT(names(), ElementsAre("FirstObject"));
  step();
  take_events();

  struct Switcher : Component {
    std::vector<std::string>* seen = nullptr;
    // Asks in every update, but its object goes with the old scene, so it gets to ask only once.
    void update() override { engine().load_scene("Second"); }
    void late_update() override { seen->push_back(engine().scene_name()); }
  };
  std::vector<std::string> seen;
  engine.find("FirstObject")->add_component<Switcher>().seen = &seen;
  step();                                   // the switcher starts and asks for the load
  EXPECT_THAT(seen, ElementsAre("First"));  // the rest of the frame ran in the old scene
  EXPECT_EQ(engine.scene_name(), "Second");
  EXPECT_THAT(names(), ElementsAre("SecondObject"));
  // The old scene is torn down completely before the new one is created.
  EXPECT_THAT(take_events(),
              ElementsAre("First:disable", "First:destroy", "Second:create", "Second:enable"));
}

TEST_F(SceneTest, AsyncLoadWaitsUntilActivationIsAllowed) {
  engine.start("First");
  auto load = engine.load_scene_async("Second");
  EXPECT_FLOAT_EQ(load->progress(), 0);
  // However many frames pass, the load holds at 0.9 until activation is allowed; the jump to 1
  // comes with the switch itself.
  step(10);
  EXPECT_EQ(engine.scene_name(), "First");
  EXPECT_FALSE(load->is_done());
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);

  load->allow_scene_activation = true;
  step();
  EXPECT_EQ(engine.scene_name(), "Second");
  EXPECT_TRUE(load->is_done());
  EXPECT_FLOAT_EQ(load->progress(), 1);
  EXPECT_THAT(names(), ElementsAre("SecondObject"));
}

TEST_F(SceneTest, KeptObjectsSurviveSceneLoadsWithoutBeingCreatedAgain) {
  engine.start("First");
  GameObject& kept = make("Kept");
  GameObject& child = make("KeptChild", &kept);
  Probe& p = probe(child, "kept");
  // Naming the child is enough to keep its parent too, which the list of names below confirms.
  engine.dont_destroy_on_load(child);  // keeps its whole hierarchy
  engine.load_scene("Second");
  step();
  engine.load_scene("First");
  step();
  EXPECT_THAT(names(), ElementsAre("Kept", "KeptChild", "FirstObject"));
  EXPECT_EQ(p.creates, 1);
  EXPECT_EQ(p.destroys, 0);
  // One update for each of the two steps: the loads neither skipped a frame for the kept probe nor
  // started it afresh.
  EXPECT_EQ(p.updates, 2);
  EXPECT_THAT(events, Not(Contains("kept:disable")));
}

TEST_F(SceneTest, UnknownSceneIsLoggedAndTheSceneStays) {
  engine.start("First");
  // The request itself does not fail loudly; the step gives it the chance to take effect, and the
  // old scene must still be there afterwards.
  engine.load_scene("Third");
  step();
  EXPECT_EQ(engine.scene_name(), "First");
  EXPECT_THAT(names(), ElementsAre("FirstObject"));
  EXPECT_TRUE(logged("Scene 'Third' couldn't be loaded"));
}

TEST_F(SceneTest, QuitIsRequestedNotImmediate) {
  engine.start("First");
  EXPECT_FALSE(engine.quit_requested());
  engine.quit();
  EXPECT_TRUE(engine.quit_requested());
  // The object must still get its update after the quit request, which the count of 1 shows.
  step();  // the front end decides when to stop; frames still run
  EXPECT_EQ(engine.find("FirstObject")->get_component<Probe>()->updates, 1);
}

}  // namespace
}  // namespace dravoline::test
