// Lookups by name or path, by tag and by component type see active objects only.

#include <gmock/gmock.h>

#include "support/EngineFixture.h"

namespace dravoline::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Checks which objects the engine's lookups return when some are switched off or being destroyed.
// The setup builds two roots, A and B, each with a child named Car that carries the Player tag and
// a probe. With equal names and tags on both sides, a lookup that skips one Car must fall through
// to the other, and a path such as A/Car tells them apart.
class LookupTest : public EngineFixture {
 protected:
  void SetUp() override {
    for (GameObject** o : {&a_, &b_}) {
      GameObject& root = make(o == &a_ ? "A" : "B");
      *o = &make("Car", &root);
      (*o)->set_tag("Player");
      probe(**o, root.name());
    }
  }
  GameObject* a_ = nullptr;  // A/Car
  GameObject* b_ = nullptr;  // B/Car
};

TEST_F(LookupTest, EveryLookupSkipsInactiveObjects) {
  EXPECT_EQ(engine.find("A/Car"), a_);
  EXPECT_EQ(engine.find("B/Car"), b_);
  EXPECT_THAT(engine.find_all_with_tag("Player"), UnorderedElementsAre(a_, b_));
  EXPECT_EQ(engine.find_objects_of_type<Probe>().size(), 2u);

  a_->parent()->set_active(false);  // inactive through its parent
  EXPECT_EQ(engine.find("A/Car"), nullptr);
  // A bare name matches at any depth, so with the first Car hidden the search goes on to the
  // second.
  EXPECT_EQ(engine.find("Car"), b_);
  EXPECT_EQ(engine.find_with_tag("Player"), b_);
  EXPECT_THAT(engine.find_all_with_tag("Player"), ElementsAre(b_));
  EXPECT_EQ(engine.find_object_of_type<Probe>(), b_->get_component<Probe>());
  EXPECT_THAT(engine.find_objects_of_type<Probe>(), ElementsAre(b_->get_component<Probe>()));

  b_->set_active(false);
  EXPECT_EQ(engine.find("Car"), nullptr);
  EXPECT_EQ(engine.find_with_tag("Player"), nullptr);
  EXPECT_EQ(engine.find_object_of_type<Probe>(), nullptr);
  EXPECT_THAT(engine.find_objects_of_type<Probe>(), IsEmpty());
  // Objects are still there for whoever holds them.
  EXPECT_EQ(engine.all_objects().size(), 4u);
}

TEST_F(LookupTest, AComponentSwitchedOffOnAnActiveObjectIsStillFound) {
  Probe* p = b_->get_component<Probe>();
  // With this side off, the switched-off probe on the other is the only one left to find.
  a_->set_active(false);
  p->set_enabled(false);
  EXPECT_EQ(engine.find_object_of_type<Probe>(), p);
}

TEST_F(LookupTest, ObjectsOnTheirWayOutAreNotFound) {
  // No step follows: lookups must skip the object from the destroy call on.
  engine.destroy(*a_);
  EXPECT_EQ(engine.find("A/Car"), nullptr);
  EXPECT_THAT(engine.find_all_with_tag("Player"), ElementsAre(b_));
  EXPECT_THAT(engine.find_objects_of_type<Probe>(), ElementsAre(b_->get_component<Probe>()));
}

TEST_F(LookupTest, NamesMatchWholePathSegments) {
  // Part of a name is no match, and neither is a path whose parent does not exist.
  EXPECT_EQ(engine.find("ar"), nullptr);
  EXPECT_EQ(engine.find("C/Car"), nullptr);
  EXPECT_EQ(engine.find("A"), a_->parent());
  // Objects carry this tag until they get another, and A was made first.
  EXPECT_EQ(engine.find_with_tag("Untagged"), a_->parent());
}

}  // namespace
}  // namespace dravoline::test
