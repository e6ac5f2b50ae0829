// Change tracking of transforms: each changed transform is listed once until taken; destroyed ones read as none.
#include <gtest/gtest.h>

#include "platform/core/World.h"

namespace peek {
namespace {

// Edits transforms with the static change tracking of Transform switched on and checks which
// objects TakeChanged hands back. The tracking state is shared by all tests, so SetUp drains
// leftovers into a throwaway vector and TearDown switches tracking off again. TakeChanged replaces
// the contents of the vector it is given, which is why one vector serves for several calls.
class TransformChangeTest : public ::testing::Test {
protected:
  void SetUp() override {
    World::Reset();
    Transform::SetChangeTracking(true);
    std::vector<Ref<SceneObject>> drop;
    Transform::TakeChanged(drop);
  }
  void TearDown() override { Transform::SetChangeTracking(false); }
};

TEST_F(TransformChangeTest, EachChangedTransformIsListedOnceUntilTaken) {
  World& w = World::Get();
  SceneObject* a = w.CreateObject("a");
  SceneObject* b = w.CreateObject("b");
  std::vector<Ref<SceneObject>> changed;
  Transform::TakeChanged(changed);  // creation itself may list them
  a->transform().SetPosition({1, 0, 0});
  a->transform().SetLocalRotation(Euler(0, 30, 0));
  b->transform().SetLocalScale({2, 2, 2});
  a->transform().Translate({0, 1, 0});
  Transform::TakeChanged(changed);
  // Four edits give two entries: a changed three times, and its place is that of its first change,
  // ahead of b.
  ASSERT_EQ(changed.size(), 2u);
  EXPECT_EQ(changed[0].Get(), a);
  EXPECT_EQ(changed[1].Get(), b);
  Transform::TakeChanged(changed);
  EXPECT_TRUE(changed.empty());
  // Taken transforms are listed again on their next change.
  b->transform().SetPosition({0, 0, 3});
  Transform::TakeChanged(changed);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].Get(), b);
}

TEST_F(TransformChangeTest, DestroyedOrUntrackedChangesListNothingLive) {
  World& w = World::Get();
  SceneObject* a = w.CreateObject("a");
  std::vector<Ref<SceneObject>> changed;
  Transform::TakeChanged(changed);
  a->transform().SetPosition({1, 0, 0});
  w.Destroy(a);
  w.Step(0.001f);
  Transform::TakeChanged(changed);
  // Passes for an empty list as well as for entries that read null, so either handling of a
  // destroyed object is accepted.
  for (const auto& ref : changed) EXPECT_EQ(ref.Get(), nullptr);
  Transform::SetChangeTracking(false);
  SceneObject* b = w.CreateObject("b");
  b->transform().SetPosition({5, 0, 0});
  Transform::TakeChanged(changed);
  EXPECT_TRUE(changed.empty());
}

}  // namespace
}  // namespace peek
