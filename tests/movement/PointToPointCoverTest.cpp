// The cover-point traversal: run start, arrival, next point with the wrap, the position lock, and over a
// navigation mesh the approach speed, the real arrival, the lock after it and the path warning.
#include <gtest/gtest.h>

#include <algorithm>

#include "combat/ThirdPersonOrbitCam.h"
#include "flow/GamePlayManager.h"
#include "level/LevelManager.h"
#include "game_types.h"
#include "movement/AgentCalls.h"
#include "movement/PointToPointCover.h"
#include "platform/Platform.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/math/Rotation.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "soldier/CoverBehaviour.h"
#include "tests/support/GameWorld.h"
#include "tests/support/RunningLevel.h"

using namespace peek;

namespace {

constexpr float kFrame = 0.02f;
constexpr RigidbodyConstraints kXZ = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ;
constexpr RigidbodyConstraints kKept = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;

// A level of three cover points along +Z, each with a wall 1 m beyond it and an inactive enemy group,
// a soldier with the traversal, a cover behaviour and a body, and a disabled orbit camera.
class PointToPointTest : public ::testing::Test {
protected:
  void SetUp() override {
    peek::testing::StartGameWorld();
    World& w = World::Get();
    SceneObject* controller = w.CreateObject("GameController");
    controller->SetActive(false);  // the level start is not under test here
    gpm = controller->AddComponent<GamePlayManager>();
    peek::testing::InstallRunningLevel(gpm);
    const peek::testing::CoverLevel level = peek::testing::BuildCoverLevel(3, true);
    lm = level.lm;
    for (int p = 0; p < 3; ++p) {  // each cover a wall 1 m beyond its point
      SceneObject* wall = level.covers[static_cast<std::size_t>(p)];
      wall->transform().SetPosition({0, 0.6f, 5.0f * (p + 1) + 1.0f});
      wall->AddComponent<BoxCollider>()->size = {2, 1.2f, 0.4f};
    }
    lm->enemies_arr_count = {1, 1, 1};
    gpm->lm = lm;
    SceneObject* camObj = w.CreateObject("Camera");
    cam = camObj->AddComponent<ThirdPersonOrbitCam>();
    cam->SetEnabled(false);
    gpm->orbitCam = cam;
    player = w.CreateObject("Player");
    body = player->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetConstraints(kKept);
    cover = player->AddComponent<CoverBehaviour>();
    p2p = player->AddComponent<PointToPointCover>();
    cam->player = player;
    w.Step(kFrame);  // creation and first-frame hooks
  }
  void TearDown() override {
    peek::testing::ClearRunningLevel();
    World::Reset();
  }
  void Run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += kFrame) World::Get().Step(kFrame);
  }
  RigidbodyConstraints locks() const { return body->constraints(); }

  GamePlayManager* gpm = nullptr;
  LevelManager* lm = nullptr;
  ThirdPersonOrbitCam* cam = nullptr;
  SceneObject* player = nullptr;
  Rigidbody* body = nullptr;
  CoverBehaviour* cover = nullptr;
  PointToPointCover* p2p = nullptr;
};

TEST_F(PointToPointTest, ArrivalWakesTheGroupAllowsShootingAndLocksOneSecondLaterDespiteAPress) {
  p2p->StopMoving();
  EXPECT_FALSE(p2p->isMoving);
  EXPECT_TRUE(lm->enemies[0]->activeSelf());
  EXPECT_FALSE(lm->enemies[1]->activeSelf());
  EXPECT_TRUE(cam->canshoot);
  Run(0.5f);
  p2p->UnFreezeContraints();  // the fire button pressed within the second
  EXPECT_EQ(locks(), kKept);
  Run(0.4f);
  EXPECT_EQ(locks(), kKept) << "locked before the second was up";
  Run(0.2f);
  EXPECT_EQ(locks(), kKept | kXZ) << "the scheduled lock must still fire; other locks kept";
}

TEST_F(PointToPointTest, TheLockCancelsEveryOtherPendingLock) {
  p2p->StopMoving();
  Run(0.3f);
  p2p->StopMoving();  // a second arrival schedules a second lock
  Run(0.8f);          // the first lock fires and cancels the second
  ASSERT_EQ(locks(), kKept | kXZ);
  p2p->UnFreezeContraints();
  Run(1.0f);
  EXPECT_EQ(locks(), kKept) << "a cancelled lock fired";
  EXPECT_FALSE(p2p->IsInvoking("FreezeContraint"));
}

TEST_F(PointToPointTest, UnlockRemovesOnlyTheHorizontalLocks) {
  body->SetConstraints(RigidbodyConstraints::FreezeAll);
  p2p->UnFreezeContraints();
  EXPECT_EQ(locks(), RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  p2p->FreezeContraint();
  EXPECT_EQ(locks(), RigidbodyConstraints::FreezeAll);
}

TEST_F(PointToPointTest, NextPointAtTheLastPointWrapsToZeroAndRetiresThePoint) {
  p2p->currentPointIndex = 2;
  lm->enemies[2]->SetActive(true);
  body->SetConstraints(kKept | kXZ);
  p2p->MoveToNextPointManual();
  EXPECT_EQ(p2p->currentPointIndex, 0);
  EXPECT_FALSE(lm->enemies[2]->activeSelf());
  EXPECT_FALSE(lm->player_covers[2]->activeSelf());
  EXPECT_TRUE(lm->player_covers[0]->activeSelf());
  EXPECT_TRUE(p2p->isMoving);
  EXPECT_EQ(locks(), kKept) << "the next point unlocks";
}

TEST_F(PointToPointTest, ArrivalTakesCoverAndTheNextPointLeavesIt) {
  player->transform().SetPosition({0, 0, 5});
  p2p->StopMoving();
  p2p->StartOrbitCamera();
  p2p->ToggleCover();
  EXPECT_TRUE(p2p->isInCover);
  EXPECT_TRUE(cover->incover) << "the wall 1 m ahead was not found";
  p2p->MoveToNextPointManual();
  EXPECT_FALSE(cover->incover);
  EXPECT_FALSE(p2p->isInCover);
}

TEST_F(PointToPointTest, ASecondToggleAtThePointKeepsTheNextPointFromTogglingAgain) {
  player->transform().SetPosition({0, 0, 5});
  p2p->ToggleCover();
  p2p->ToggleCover();  // developer key C
  ASSERT_FALSE(cover->incover);
  ASSERT_FALSE(p2p->isInCover);
  p2p->MoveToNextPointManual();
  EXPECT_FALSE(cover->incover) << "the next point toggled the cover behaviour again";
}

TEST_F(PointToPointTest, CoverParityFollowsTheCallsNotTheOutcome) {
  player->transform().SetPosition({10, 0, 0});  // no wall near
  p2p->ToggleCover();
  EXPECT_TRUE(p2p->isInCover);
  EXPECT_FALSE(cover->incover);
}

TEST_F(PointToPointTest, RunStartHandsTheViewBackAndViewHandOverMatchesTheSoldiersYaw) {
  cam->SetEnabled(true);
  cam->isOrbiting = true;
  p2p->StartMovement();
  EXPECT_TRUE(p2p->isMoving);
  EXPECT_FALSE(cam->enabled());
  EXPECT_FALSE(cam->isOrbiting);
  player->transform().SetRotation(Euler(0, 90, 0));
  p2p->StartOrbitCamera();
  EXPECT_TRUE(cam->enabled());
  EXPECT_TRUE(cam->isOrbiting);
  EXPECT_NEAR(cam->angleH, 90.0f, 1e-3f);
}

TEST_F(PointToPointTest, ALevelWithoutCoverPointsDoesNotStartARun) {
  lm->player_cover_pos.clear();
  cam->SetEnabled(true);
  p2p->StartMovement();
  EXPECT_FALSE(p2p->isMoving);
  EXPECT_TRUE(cam->enabled());
}

TEST_F(PointToPointTest, MissingCoverBehaviourAndCameraAreSkipped) {
  p2p->coverBehaviour = nullptr;
  p2p->orbitCam = nullptr;
  p2p->ToggleCover();
  p2p->StartOrbitCamera();
  EXPECT_FALSE(p2p->isInCover);
  EXPECT_FALSE(cover->incover);
}

// --- over a navigation mesh -------------------------------------------------------------------------------

// The same level on a walkable floor (x -5..5, z -3..20) with the cover walls as obstacles, and a separate
// 4 x 4 m island at x = 20 that no path reaches. The soldier walks with an agent from the origin.
class PointToPointRunTest : public PointToPointTest {
protected:
  void SetUp() override {
    PointToPointTest::SetUp();
    NavMeshInput in;
    in.AddBox({0, -0.1f, 8.5f}, {10, 0.2f, 23}, true);
    in.AddBox({20, -0.1f, 0}, {4, 0.2f, 4}, true);
    for (const auto& wall : lm->player_covers) in.AddBox(wall->transform().position(), {2, 1.2f, 0.4f}, false);
    std::string error;
    ASSERT_TRUE(NavMesh::Build(in, NavMeshBuildSettings{}, &error)) << error;
    agent = player->AddComponent<NavMeshAgent>();
    agent->stoppingDistance = 0.3f;
    agent->updateRotation = true;  // the traversal switches it off: the facing is its own
    p2p->runSpeed = 3.0f;          // unlike the agent's own default, so the test sees who set it
    World::Get().Step(kFrame);
    ASSERT_TRUE(agent->isOnNavMesh());
  }
  // Frames until the soldier has arrived; the seconds taken, or -1 after maxSeconds.
  float RunUntilArrived(float maxSeconds = 20.0f) {
    for (float t = 0; t < maxSeconds; t += kFrame) {
      World::Get().Step(kFrame);
      if (!p2p->isMoving) return t + kFrame;
    }
    return -1.0f;
  }
  NavMeshAgent* agent = nullptr;
};

TEST_F(PointToPointRunTest, TheAgentWalksWithinOnePointFourMetresAndRunsBeyond) {
  p2p->StartMovement();
  ASSERT_TRUE(agent->hasPath());
  EXPECT_FALSE(agent->updateRotation);
  const Vec3 target = lm->player_cover_pos[0]->transform().position();
  int slowFrames = 0, fastFrames = 0;
  float fastestNearTheEnd = 0.0f;
  for (int frame = 0; frame < 1000 && p2p->isMoving; ++frame) {
    // The speed is chosen from where the soldier stands when the traversal's frame hook runs, before the
    // agent moves it in that frame.
    const float d = glm::length(player->transform().position() - nav::Destination(*agent));
    World::Get().Step(kFrame);
    const float expected = d < PointToPointCover::kApproachDistance ? PointToPointCover::kApproachSpeed : 3.0f;
    ASSERT_FLOAT_EQ(agent->speed, expected) << "at " << d << " m from the destination";
    (d < 1.4f ? slowFrames : fastFrames)++;
    if (d < 0.6f) fastestNearTheEnd = std::max(fastestNearTheEnd, glm::length(agent->velocity()));
  }
  ASSERT_FALSE(p2p->isMoving) << "never arrived";
  EXPECT_GT(fastFrames, 20);
  EXPECT_GT(slowFrames, 5) << "the soldier never walked the last stretch";
  EXPECT_LE(fastestNearTheEnd, PointToPointCover::kApproachSpeed + 0.05f);
  EXPECT_LE(glm::length(player->transform().position() - target), agent->stoppingDistance + 0.1f);
}

TEST_F(PointToPointRunTest, TheArrivalSequenceRunsOnceAndLaterFramesOnlyTurn) {
  p2p->StartMovement();
  ASSERT_GT(RunUntilArrived(), 0.0f);
  EXPECT_FALSE(p2p->isMoving);
  EXPECT_TRUE(lm->enemies[0]->activeSelf());
  EXPECT_FALSE(lm->enemies[1]->activeSelf());
  EXPECT_TRUE(cam->canshoot);
  EXPECT_TRUE(cam->enabled());
  EXPECT_TRUE(cam->isOrbiting);
  EXPECT_TRUE(p2p->isInCover);
  EXPECT_TRUE(cover->incover) << "no cover taken at the wall beyond the point";
  EXPECT_TRUE(p2p->IsInvoking("FreezeContraint"));
  EXPECT_FALSE(agent->hasPath());
  EXPECT_LT(glm::length(agent->velocity()), 1e-4f);

  // Undo what the arrival did; a second arrival would do it again (and toggle the cover back off).
  lm->enemies[0]->SetActive(false);
  cam->canshoot = false;
  const Vec3 at = player->transform().position();
  Run(2.0f);
  EXPECT_FALSE(lm->enemies[0]->activeSelf()) << "the group was woken again";
  EXPECT_FALSE(cam->canshoot) << "the arrival ran again";
  EXPECT_TRUE(p2p->isInCover);
  EXPECT_TRUE(cover->incover) << "the cover was toggled again";
  EXPECT_LT(glm::length(player->transform().position() - at), 1e-3f) << "the soldier moved after arriving";
}

TEST_F(PointToPointRunTest, ThePositionLocksOneSecondAfterTheRealArrivalEvenWithAPressBetween) {
  p2p->StartMovement();
  ASSERT_GT(RunUntilArrived(), 0.0f);
  EXPECT_EQ(locks(), kKept);
  Run(0.5f);
  body->SetConstraints(kKept | kXZ);
  p2p->UnFreezeContraints();  // fire pressed within the second
  EXPECT_EQ(locks(), kKept);
  Run(0.38f);
  EXPECT_EQ(locks(), kKept) << "locked before the second was up";
  Run(0.2f);
  EXPECT_EQ(locks(), kKept | kXZ);
}

TEST_F(PointToPointRunTest, APointThePathCannotReachWarnsAndSetsNoDestination) {
  struct Case {
    const char* what;
    Vec3 point;
    const char* warning;  // nullptr: reachable, no warning
  } cases[] = {
      {"far off any mesh (invalid)", {100, 0, 100}, "Path is incomplete or invalid to point: 1"},
      {"on the unconnected island (partial)", {20, 0, 0}, "Path is incomplete or invalid to point: 1"},
      {"on the floor", {3, 0, 2}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    agent->ResetPath();
    lm->player_cover_pos[1]->transform().SetPosition(c.point);
    p2p->currentPointIndex = 1;
    LogCapture cap;
    p2p->StartMovement();
    EXPECT_TRUE(p2p->isMoving);
    if (c.warning) {
      EXPECT_TRUE(cap.Contains(c.warning));
      EXPECT_FALSE(agent->hasPath()) << "a destination was set";
    } else {
      EXPECT_FALSE(cap.Contains("Path is incomplete")) << "warned about a reachable point";
      EXPECT_TRUE(agent->hasPath());
      EXPECT_LT(glm::length(nav::Destination(*agent) - c.point), 0.2f);
    }
  }
}

TEST_F(PointToPointRunTest, TheNextPointAfterTheLastRunsBackToPointZero) {
  ASSERT_TRUE(agent->Warp(lm->player_cover_pos[2]->transform().position()));
  p2p->currentPointIndex = 2;
  p2p->ToggleCover();  // standing in cover at the last point
  ASSERT_TRUE(cover->incover);
  p2p->MoveToNextPointManual();
  EXPECT_EQ(p2p->currentPointIndex, 0);
  EXPECT_FALSE(cover->incover);
  ASSERT_GT(RunUntilArrived(), 0.0f);
  EXPECT_LE(glm::length(player->transform().position() - lm->player_cover_pos[0]->transform().position()),
            agent->stoppingDistance + 0.1f);
  EXPECT_TRUE(lm->enemies[0]->activeSelf());
  EXPECT_TRUE(cover->incover);
}

}  // namespace
