// A soldier killed while his reload plays: the reload animation's end event comes after his behaviours were
// switched off, in the very frame of the death. In "Sablo 1" the soldier holds fire at the first point until
// his magazine runs dry, and an enemy's hit kills him in the frame whose animation crosses the reload's end.
// The event reaches nobody, and that is no error: the run logs no "has no receiver" line.
#include <gtest/gtest.h>

#include <string>

#include "app/host/HeadlessHost.h"
#include "app/host/HostOptions.h"
#include "combat/ShootBehaviour.h"
#include "controls/DemoSceneManagement.h"
#include "flow/GamePlayManager.h"
#include "health/PlayerHealth.h"
#include "level/LevelManager.h"
#include "movement/PointToPointCover.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/data/Content.h"
#include "progress/GameConstant.h"
#include "soldier/CoverBehaviour.h"
#include "tests/support/ShippedGame.h"

namespace peek {
namespace {

constexpr float kFrame = 1.0f / 30.0f;  // the fixture's frame
constexpr int kArms = 1;                 // the soldier controller's layer that plays the reload
constexpr float kReloadEndsAt = 0.95f;   // its end event, in passes of the "Reload" state

// Kills the soldier from a frame's update hooks, as an enemy's shot does: after the frame's time was taken,
// before its animation runs.
class KillInUpdate : public Component {
public:
  Ref<PlayerHealth> victim;
  bool armed = false;
  void OnUpdate() override {
    if (!armed) return;
    armed = false;
    if (PlayerHealth* h = victim.Get()) h->TakeDamage(h->transform().position(), kForward, 1e6f, nullptr, nullptr);
  }
  static void Describe(TypeBuilder<KillInUpdate>&) {}
};

class DeathMidReloadTest : public testing::ShippedGame<> {
 protected:
  void SetUp() override {
    ShippedGame::SetUp();
    if (!TypeRegistry::Get().Find("KillInUpdate")) RegisterComponent<KillInUpdate>("KillInUpdate");
  }
};

TEST_F(DeathMidReloadTest, ASoldierKilledAsHisReloadEndsLogsNoMissingReceiver) {
  GameConstant::SetModeSelection(0);
  GameConstant::SetLevelSelection(0);
  ASSERT_TRUE(World::Get().LoadSceneNow("Sablo 1"));
  RunUntil([] { return false; }, 0.2f);
  GamePlayManager* gm = GamePlayManager::instance;
  ASSERT_TRUE(gm && gm->lm.Get() && gm->playerobj.Get());
  SceneObject* player = gm->playerobj.Get();
  auto* p2p = player->GetComponent<PointToPointCover>();
  auto* cover = player->GetComponent<CoverBehaviour>();
  auto* animator = player->GetComponent<Animator>();
  auto* health = player->GetComponent<PlayerHealth>();
  health->health = health->totalHealth = 1e5f;  // the enemies' shots must not end the test early
  RunUntil([] { return false; }, 3.2f);
  gm->OkObjectiveBtn();
  ASSERT_TRUE(RunUntil([&] { return !p2p->isMoving && cover->incover; }, 60.0f));

  // Fire until the magazine runs dry and the reload plays.
  DemoSceneManagement::instance->ShootButtonDownClick(true);
  ASSERT_TRUE(RunUntil([&] { return animator->GetCurrentStateInfo(kArms).IsName("Reload"); }, 30.0f))
      << "the soldier never reloaded";
  DemoSceneManagement::instance->ShootButtonDownClick(false);
  // Up to the last frame before the reload's end event.
  const float step = kFrame / animator->GetCurrentStateInfo(kArms).length;
  ASSERT_TRUE(RunUntil([&] { return animator->GetCurrentStateInfo(kArms).normalizedTime >= kReloadEndsAt - step; },
                       5.0f));
  ASSERT_TRUE(animator->GetCurrentStateInfo(kArms).IsName("Reload"));
  ASSERT_LT(animator->GetCurrentStateInfo(kArms).normalizedTime, kReloadEndsAt);

  auto* killer = World::Get().CreateObject("Killer")->AddComponent<KillInUpdate>();
  killer->victim = health;
  killer->armed = true;
  LogCapture log;
  World::Get().Step(kFrame);
  ASSERT_TRUE(health->dead);
  // The death frame's animation did cross the reload's end: the event fired with its receiver switched off.
  EXPECT_GE(animator->GetCurrentStateInfo(kArms).normalizedTime, kReloadEndsAt);
  EXPECT_FALSE(player->GetComponent<ShootBehaviour>()->enabled());
  for (int i = 0; i < 30; ++i) World::Get().Step(kFrame);
  EXPECT_FALSE(log.Contains("has no receiver"));
  for (const LogLine& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

}  // namespace
}  // namespace peek
