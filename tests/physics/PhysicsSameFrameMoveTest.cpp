// Queries see colliders where code put them earlier in the same frame: a static collider that never moved
// before (so nothing watches it) is moved inside a frame hook, and a ray cast in that same hook finds it
// at its new place and no longer at its old one.
#include <functional>
#include <optional>

#include "tests/physics/PhysicsTestSupport.h"

namespace peek::test {
namespace {

// Runs a move and then two rays from inside its own every-frame hook, once.
class MoveThenCast : public Component {
public:
  std::function<void()> move;
  std::optional<RaycastHit> atNew, atOld;
  Vec3 newOrigin{0.0f}, oldOrigin{0.0f};
  bool done = false;
  void OnUpdate() override {
    if (done || !move) return;
    done = true;
    move();
    atNew = Physics::Raycast(newOrigin, {0, 0, 1}, 20.0f);
    atOld = Physics::Raycast(oldOrigin, {0, 0, 1}, 20.0f);
  }
};

using PhysicsSameFrame = PhysicsFixture;

TEST_F(PhysicsSameFrame, AStaticColliderMovedByCodeIsSeenAtItsNewPlaceInTheSameHook) {
  struct Case {
    const char* what;
    bool moveParent;  // the collider's own transform is untouched; only its world pose changes
    bool rotate;      // turned as well: a thin wall across the ray only after the turn
  } cases[] = {
      {"moved directly", false, false},
      {"moved through its parent", true, false},
      {"moved and turned", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World::Reset();
    ASSERT_TRUE(InitPhysics(PlatformOptions{}, nullptr));
    SceneObject* holder = World::Get().CreateObject("Holder");
    SceneObject* wall = World::Get().CreateObject("Wall", holder);
    wall->transform().SetPosition({0, 0, 5});
    // A wall 2 m wide (X) and 0.2 m deep (Z); turned by 90 degrees it is 0.2 m wide and 2 m deep.
    wall->AddComponent<BoxCollider>()->size = c.rotate ? Vec3{0.2f, 2, 2} : Vec3{2, 2, 0.2f};
    if (c.rotate) wall->transform().SetRotation(Euler(0, 90, 0));
    SceneObject* probeObj = World::Get().CreateObject("Probe");
    auto* probe = probeObj->AddComponent<MoveThenCast>();
    Steps(3);  // the wall is in the backend, at rest, and has never moved
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.0f)) << "the wall was not there to start with";

    probe->oldOrigin = {0, 0, 0};
    probe->newOrigin = {10, 0, 0};
    probe->move = [&] {
      if (c.moveParent) holder->transform().SetPosition({10, 0, 0});
      else wall->transform().SetPosition({10, 0, 5});
      if (c.rotate) wall->transform().SetRotation(Euler(0, 0, 0));
    };
    World::Get().Step(1.0f / 60.0f);
    ASSERT_TRUE(probe->done);
    ASSERT_TRUE(probe->atNew) << "the query did not see the wall where it was moved";
    EXPECT_NEAR(probe->atNew->distance, c.rotate ? 4.0f : 4.9f, 1e-4f);
    EXPECT_EQ(probe->atNew->object, wall);
    EXPECT_FALSE(probe->atOld) << "the query still saw the wall where it was";
  }
}

}  // namespace
}  // namespace peek::test
