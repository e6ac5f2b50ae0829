// The soldier's behaviours: the base finding its manager and telling behaviour types apart, the manager's
// dispatch to the current or overriding behaviours, the locomotion speed from the input, and the cover
// search next to the soldier.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_types.h"
#include "platform/Platform.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/math/Rotation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "soldier/BasicBehaviour.h"
#include "soldier/CoverBehaviour.h"
#include "soldier/GenericBehaviour.h"
#include "soldier/MoveBehaviour.h"
#include "tests/support/GameWorld.h"

using namespace peek;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Two behaviour types that log their frame hooks into one shared list.
std::vector<std::string>* g_log = nullptr;
// Has no late hook, so a frame that runs it logs exactly one entry.
class WalkLike : public GenericBehaviour {
public:
  void LocalUpdate() override { g_log->push_back("walk"); }
};
// Logs both hooks under different names, so a test sees that the late one follows the update.
class AimLike : public GenericBehaviour {
public:
  void LocalUpdate() override { g_log->push_back("aim"); }
  void LocalLateUpdate() override { g_log->push_back("aim late"); }
};

// Collects what the behaviours log while a test steps the world. The shared pointer is valid only
// between SetUp and TearDown.
class SoldierTest : public ::testing::Test {
protected:
  void SetUp() override {
    peek::testing::StartGameWorld();
    // AddComponent creates the behaviours without arguments, so they reach the fixture's list
    // through this pointer.
    g_log = &log;
  }
  void TearDown() override {
    // From here on a logging hook would dereference null, so no frame may be stepped after this.
    g_log = nullptr;
    World::Reset();
  }
  // Clears first, so the result holds the hooks of this one frame and nothing from earlier steps.
  std::vector<std::string> Frame() {
    log.clear();
    World::Get().Step(kFrame);
    return log;
  }
  std::vector<std::string> log;
};

using Strings = std::vector<std::string>;

TEST_F(SoldierTest, BehavioursFindTheManagerInEitherCreationOrderAndHaveOneCodePerType) {
  SceneObject* soldier = World::Get().CreateObject("Soldier");
  auto* early = soldier->AddComponent<WalkLike>();  // before the manager exists
  auto* manager = soldier->AddComponent<BasicBehaviour>();
  auto* late = soldier->AddComponent<AimLike>();
  auto* second = soldier->AddComponent<WalkLike>();
  // The early behaviour had no manager to find when it was added, so the links are checked only
  // after a frame.
  World::Get().Step(kFrame);
  EXPECT_EQ(early->behaviourManager.Get(), manager);
  EXPECT_EQ(late->behaviourManager.Get(), manager);
  EXPECT_EQ(late->speedFloat, Animator::StringToHash("Speed"));
  // Zero is reserved: the manager's lock uses it for "not locked", so no behaviour may have it as
  // its code.
  EXPECT_NE(early->behaviourCode, 0);
  // The code belongs to the type, not the instance, so both walkers answer to the same
  // registration.
  EXPECT_EQ(early->behaviourCode, second->behaviourCode);
  EXPECT_NE(early->behaviourCode, late->behaviourCode);
  EXPECT_TRUE(early->canSprint);
}

TEST_F(SoldierTest, TheManagerRunsTheCurrentBehaviourOrTheOverridingOnesUnlessLocked) {
  SceneObject* soldier = World::Get().CreateObject("Soldier");
  auto* manager = soldier->AddComponent<BasicBehaviour>();
  auto* walk = soldier->AddComponent<WalkLike>();
  auto* aim = soldier->AddComponent<AimLike>();
  World::Get().Step(kFrame);
  // With nothing else registered, the default is also the current behaviour.
  manager->RegisterDefaultBehaviour(walk->behaviourCode);
  EXPECT_EQ(Frame(), Strings({"walk"}));
  EXPECT_TRUE(manager->IsCurrentBehaviour(walk->behaviourCode));

  ASSERT_TRUE(manager->OverrideWithBehaviour(aim));
  // The repeated request is refused rather than stacked, which is why a single revoke is enough
  // further down.
  EXPECT_FALSE(manager->OverrideWithBehaviour(aim)) << "overriding twice";
  EXPECT_TRUE(manager->IsOverriding());
  // An overriding behaviour replaces the current one for the frame; "walk" must not appear beside
  // it.
  EXPECT_EQ(Frame(), Strings({"aim", "aim late"}));
  // The override is still in place here and is only held back by the lock.
  manager->behaviourLocked = walk->behaviourCode;  // a lock keeps the current behaviour running
  EXPECT_EQ(Frame(), Strings({"walk"}));
  manager->behaviourLocked = 0;
  // Disabling does not end the override. It keeps its place, so the current behaviour stays silent
  // too and the frame logs nothing.
  aim->SetEnabled(false);
  EXPECT_EQ(Frame(), Strings({})) << "a disabled overriding behaviour ran";
  aim->SetEnabled(true);
  // Succeeds because neither the lock nor the disabling removed the override; the second call
  // finds nothing to revoke.
  ASSERT_TRUE(manager->RevokeOverridingBehaviour(aim));
  EXPECT_FALSE(manager->RevokeOverridingBehaviour(aim));
  EXPECT_EQ(Frame(), Strings({"walk"}));

  // Registering makes aim current without an override, and unregistering it falls back to the
  // default, walk.
  manager->RegisterBehaviour(aim->behaviourCode);
  EXPECT_EQ(Frame(), Strings({"aim", "aim late"}));
  manager->UnregisterBehaviour(aim->behaviourCode);
  EXPECT_EQ(Frame(), Strings({"walk"}));
}

TEST_F(SoldierTest, TheLocomotionIsTheDefaultAndItsSpeedFollowsTheInputWithinWalkAndSprint) {
  SceneObject* soldier = World::Get().CreateObject("Soldier");
  auto* manager = soldier->AddComponent<BasicBehaviour>();
  auto* move = soldier->AddComponent<MoveBehaviour>();
  World::Get().Step(kFrame);
  // The test registers nothing itself: the locomotion has made itself the default by the end of
  // the first frame.
  EXPECT_EQ(manager->GetDefaultBehaviour(), move->behaviourCode);
  EXPECT_TRUE(manager->IsCurrentBehaviour(move->behaviourCode));
  // The speed is the input's length, at most 1, times the seeker held between walk 0.15 and sprint
  // 2. Input (1, 1) has length 1.41 and counts as 1; seeker 5 gives 2. The limits apply to the
  // seeker and not to the product, so zero input gives 0 and not 0.15.
  struct Case {
    float seeker, h, v;
    float speed;
  } cases[] = {
      {1.0f, 0, 1, 1.0f},          // full forward at the run value
      {1.0f, 0.6f, 0.8f, 1.0f},    // a diagonal of length 1
      {1.0f, 1, 1, 1.0f},          // input longer than 1 is limited
      {1.0f, 0, 0.5f, 0.5f},       // half input, half speed
      {5.0f, 0, 1, 2.0f},          // target above sprint: limited to sprint
      {0.01f, 0, 1, 0.15f},        // target below walk: raised to walk
      {1.0f, 0, 0, 0.0f},          // no input, no speed
  };
  for (const Case& c : cases) {
    move->speedSeeker = c.seeker;
    move->MovementManagement(c.h, c.v);
    EXPECT_NEAR(move->speed, c.speed, 1e-5f) << "seeker " << c.seeker << " input " << c.h << ", " << c.v;
  }
}

// The soldier stands at the origin facing +Z; a cover piece may stand near it.
class CoverSearchTest : public SoldierTest {
protected:
  void SetUp() override {
    // The base set-up has to come first, since it resets the world in which the soldier is
    // created.
    SoldierTest::SetUp();
    soldier = World::Get().CreateObject("Soldier");
    soldier->AddComponent<CapsuleCollider>()->center = {0, 0.9f, 0};  // its own body is never cover
    soldier->AddComponent<BasicBehaviour>();
    cover = soldier->AddComponent<CoverBehaviour>();
    World::Get().Step(kFrame);
  }
  // The position is the centre and the size the full extent: a wall at z = 1.0 that is 0.4 thick
  // has its near face at z = 0.8.
  SceneObject* Wall(const Vec3& pos, const Vec3& size, bool trigger = false) {
    SceneObject* o = World::Get().CreateObject("Wall");
    o->transform().SetPosition(pos);
    auto* box = o->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    // The tests search right after placing a wall, with no frame between, so its transform is
    // handed to physics here.
    Physics::SyncTransforms();
    return o;
  }
  SceneObject* soldier = nullptr;
  CoverBehaviour* cover = nullptr;
};

TEST_F(CoverSearchTest, TakesCoverAtTheNearestWallBesideTheSoldierAndFacesIt) {
  // Walls are found with their near face up to 1.0 away, and the one at 2.3 is out of reach. The
  // low wall ends at height 0.4, where the others reach at least 1.2. Normals point from the wall
  // towards the soldier.
  struct Case {
    const char* what;
    Vec3 wallPos, wallSize;
    bool trigger;
    bool found;
    Vec3 normal;  // outward normal of the surface covered against
  } cases[] = {
      {"wall ahead", {0, 0.6f, 1.0f}, {2, 1.2f, 0.4f}, false, true, {0, 0, -1}},
      {"box to the right", {1.0f, 0.6f, 0}, {0.4f, 1.2f, 1.0f}, false, true, {-1, 0, 0}},
      {"wall behind", {0, 1, -1.2f}, {3, 2, 0.4f}, false, true, {0, 0, 1}},
      {"nothing: in the open", {30, 0.6f, 30}, {2, 1.2f, 0.4f}, false, false, {}},
      {"wall beyond the search distance", {0, 0.6f, 2.5f}, {2, 1.2f, 0.4f}, false, false, {}},
      {"too low to reach the search height", {0, 0.2f, 1.0f}, {2, 0.4f, 0.4f}, false, false, {}},
      {"a trigger volume", {0, 0.6f, 1.0f}, {2, 1.2f, 0.4f}, true, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject* wall = Wall(c.wallPos, c.wallSize, c.trigger);
    // Taking cover turns the soldier, so the facing is put back to +Z before each search.
    soldier->transform().SetRotation(Quat(1, 0, 0, 0));
    // The same call enters and leaves cover, so each case has to begin with the soldier out of it.
    cover->ManuallyHandleCover();
    EXPECT_EQ(cover->incover, c.found);
    if (c.found) {
      EXPECT_NEAR(glm::length(cover->coverNormal - c.normal), 0.0f, 1e-4f);
      // The forward direction must oppose the normal; 0.999 allows about 2.5 degrees of error.
      EXPECT_GT(glm::dot(soldier->transform().forward(), -c.normal), 0.999f) << "not facing the cover";
      cover->ManuallyHandleCover();  // the second call stands up, wherever the wall is
      EXPECT_FALSE(cover->incover);
    }
    // Removed before the next case, whose search might otherwise meet two walls.
    World::Get().Destroy(wall);
    World::Get().Step(kFrame);
  }
}

// The wall ahead has its face at z = 1.0, the one on the left at x = -0.6. The left one wins at
// 0.6 against 1.0, although the soldier is facing the other.
TEST_F(CoverSearchTest, OfTwoWallsTheNearerOneIsTaken) {
  Wall({0, 0.6f, 1.2f}, {2, 1.2f, 0.4f});
  Wall({-0.8f, 0.6f, 0}, {0.4f, 1.2f, 2});
  cover->ManuallyHandleCover();
  ASSERT_TRUE(cover->incover);
  EXPECT_NEAR(glm::length(cover->coverNormal - Vec3(1, 0, 0)), 0.0f, 1e-4f);
  // The cover point lies on the wall's surface, -0.8 + 0.2, not at its centre.
  EXPECT_NEAR(cover->coverPoint.x, -0.6f, 1e-4f);
}

}  // namespace
