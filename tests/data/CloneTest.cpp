// Cloning a tree remaps references that point inside it and keeps those that point outside.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/data/Spawning.h"
#include "platform/core/TypeRegistry.h"

namespace peek {
namespace {

// Clones a two-object tree whose components refer to each other, to the tree's root and to an
// object beside the tree, then checks where each reference of the copy points. Linker has one
// field for each form of reference, an object, a component and a list of objects, plus a plain
// number that must simply be copied.
struct Linker : Component {
  Ref<SceneObject> target;
  Ref<Linker> peer;
  std::vector<Ref<SceneObject>> list;
  float value = 0.0f;
  static void Describe(TypeBuilder<Linker>& t) {
    t.Field("target", &Linker::target).Field("peer", &Linker::peer).Field("list", &Linker::list).Field("value", &Linker::value);
  }
};

TEST(CloneTest, ReferencesInsideTheClonePointIntoTheClone) {
  World::Reset();
  RegisterComponent<Linker>("Linker");
  World& w = World::Get();
  SceneObject* outside = w.CreateObject("outside");
  SceneObject* root = w.CreateObject("root");
  SceneObject* child = w.CreateObject("child", root);
  auto* rootLink = root->AddComponent<Linker>();
  auto* childLink = child->AddComponent<Linker>();
  rootLink->target = child;
  rootLink->peer = childLink;
  // Mixes inside, outside and the root itself; the clone keeps the order, so the index tells which
  // is which.
  rootLink->list = {Ref<SceneObject>(child), Ref<SceneObject>(outside), Ref<SceneObject>(root)};
  rootLink->value = 2.5f;
  childLink->target = outside;

  SceneObject* copy = Instantiate(*root, Vec3(5, 0, 0), kIdentity);
  ASSERT_NE(copy, root);
  SceneObject* copyChild = &copy->transform().GetChild(0)->owner();
  auto* copyLink = copy->GetComponent<Linker>();
  ASSERT_NE(copyLink, nullptr);
  EXPECT_EQ(copyLink->target.Get(), copyChild);
  // A component reference must land on the matching component of the cloned child, not merely on
  // the child object.
  EXPECT_EQ(copyLink->peer.Get(), copyChild->GetComponent<Linker>());
  EXPECT_EQ(copyLink->list[0].Get(), copyChild);
  EXPECT_EQ(copyLink->list[1].Get(), outside);
  // The root of the cloned tree counts as inside it.
  EXPECT_EQ(copyLink->list[2].Get(), copy);
  EXPECT_FLOAT_EQ(copyLink->value, 2.5f);
  EXPECT_EQ(copyChild->GetComponent<Linker>()->target.Get(), outside);
  EXPECT_FLOAT_EQ(copy->transform().position().x, 5.0f);
  // The source is untouched.
  EXPECT_EQ(rootLink->target.Get(), child);
}

}  // namespace
}  // namespace peek
