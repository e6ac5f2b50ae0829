// Feedback in a fight: a cover-cycle enemy's every shot is preceded by its threat warning, nothing warns while
// it hides or after it dies, the stored setting turns warnings off at once, and warnings go over the enemy on
// screen or to the screen's edge toward it. The hit marker tells a hit from a kill; a struck enemy flinches.
#include <gtest/gtest.h>

#include <vector>

#include "enemies/Enemy.h"
#include "flow/GamePlayManager.h"
#include "level/LevelManager.h"
#include "health/HitMarker.h"
#include "health/PlayerHealth.h"
#include "health/ThreatWarning.h"
#include "movement/PointToPointCover.h"
#include "platform/anim/Animator.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/Spawning.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "tests/support/EnemyLevelWorld.h"
#include "tests/support/GameWorld.h"

using namespace peek;

namespace {

constexpr float kFrame = 0.02f;

class ThreatWarningTest : public peek::testing::EnemyLevelWorld {
protected:
  void SetUp() override {
    EnemyLevelWorld::SetUp();
    PreferenceStore::Main().DeleteKey("threatWarnings");
    World& w = World::Get();
    warning = w.CreateObject("HUD")->AddComponent<ThreatWarning>();
    enemyObj = MakeCoverEnemy("Enemy", {0, 0, 0}, w.CreateObject("Bar")->AddComponent<Image>());
    enemy = enemyObj->GetComponent<Enemy>();
    enemyRef.Reset(enemy);
  }
  void TearDown() override {
    PreferenceStore::Main().DeleteKey("threatWarnings");
    EnemyLevelWorld::TearDown();
  }

  // Frame by frame for `seconds`: whether a warning showed and whether a shot was fired in that frame.
  struct Frame {
    bool warned;
    bool fired;
    AIState state;
  };
  std::vector<Frame> Record(float seconds) {
    std::vector<Frame> out;
    LogCapture log;
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      const int before = log.Count("Player hit!") + log.Count("Shot blocked");
      World::Get().Step(kFrame);
      const int after = log.Count("Player hit!") + log.Count("Shot blocked");
      // A dead enemy's object goes 3 s after death: read it through a weak reference.
      Enemy* e = enemyRef.Get();
      out.push_back({!warning->Showing().empty(), after > before, e ? e->currentState : AIState::Idle});
    }
    return out;
  }

  SceneObject* enemyObj = nullptr;
  ThreatWarning* warning = nullptr;
  Enemy* enemy = nullptr;
  Ref<Enemy> enemyRef;
};

TEST_F(ThreatWarningTest, EveryShotIsWarnedOfAndHidingIsNot) {
  enemyObj->SetActive(true);
  const std::vector<Frame> frames = Record(12.0f);
  int shots = 0;
  const int lead = static_cast<int>(warning->leadTime / kFrame) - 1;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (frames[i].state == AIState::InCover) { EXPECT_FALSE(frames[i].warned) << "frame " << i << " hides"; }
    if (!frames[i].fired) continue;
    ++shots;
    // The frames just before the shot all warned: the player had the whole lead time to react.
    ASSERT_GE(static_cast<int>(i), lead);
    for (int k = 1; k <= lead; ++k) EXPECT_TRUE(frames[i - k].warned) << "shot at frame " << i << ", " << k << " frames before";
  }
  EXPECT_GE(shots, 2);  // at least two standing phases in 12 s
}

TEST_F(ThreatWarningTest, TheSettingAndDeathSilenceWarnings) {
  enemyObj->SetActive(true);
  struct Case {
    const char* what;
    int setting;  // -1: unset (on by default)
    bool kill;
    bool expectWarnings;
  } cases[] = {{"default", -1, false, true}, {"off", 0, false, false}, {"on", 1, false, true}, {"dead", 1, true, false}};
  for (const Case& c : cases) {
    if (c.setting < 0) PreferenceStore::Main().DeleteKey("threatWarnings");
    else PreferenceStore::Main().SetInt("threatWarnings", c.setting);
    if (c.kill)
      for (int i = 0; i < 4; ++i) enemy->TakeDamage({0, 1.3f, 0.3f}, {0, 0, 1});
    bool warned = false;
    for (const Frame& f : Record(5.5f)) warned |= f.warned;  // a whole hide-and-stand cycle
    EXPECT_EQ(warned, c.expectWarnings) << c.what;
  }
}

TEST_F(ThreatWarningTest, WarningsGoOverTheEnemyOrToTheEdgeTowardIt) {
  SceneObject* camObj = World::Get().CreateObject("Camera");
  camObj->transform().SetPosition({0, 1.5f, 0});  // looking along +Z
  Camera* cam = camObj->AddComponent<Camera>();
  const float w = 1280, h = 720, margin = 50;
  struct Case {
    Vec3 world;
    bool onScreen;
    float angleDeg;  // toward the point, from +X, counter-clockwise (screen y up); ignored on screen
    const char* edge;
  } cases[] = {
      {{0, 1.5f, 10}, true, 0, "centre"},
      {{40, 1.5f, 10}, false, 0, "right"},
      {{-40, 1.5f, 10}, false, 180, "left"},
      {{0, 30, 10}, false, 90, "top"},
      {{-5, 1.5f, -10}, false, 180, "behind, to the left"},
      {{5, 1.5f, -10}, false, 0, "behind, to the right"},
  };
  for (const Case& c : cases) {
    const ThreatWarning::Placement p = ThreatWarning::Place(*cam, c.world, w, h, margin);
    EXPECT_EQ(p.onScreen, c.onScreen) << c.edge;
    EXPECT_GE(p.position.x, c.onScreen ? 0.0f : margin - 0.01f) << c.edge;
    EXPECT_LE(p.position.x, c.onScreen ? w : w - margin + 0.01f) << c.edge;
    EXPECT_GE(p.position.y, c.onScreen ? 0.0f : margin - 0.01f) << c.edge;
    EXPECT_LE(p.position.y, c.onScreen ? h : h - margin + 0.01f) << c.edge;
    if (c.onScreen) continue;
    float a = glm::degrees(p.angle);
    if (c.angleDeg == 180 && a < 0) a += 360;
    EXPECT_NEAR(a, c.angleDeg, 20.0f) << c.edge;
  }
}

TEST_F(ThreatWarningTest, TheHitMarkerTellsAHitFromAKill) {
  HitMarker* marker = World::Get().CreateObject("Marker")->AddComponent<HitMarker>();
  World::Get().Step(kFrame);
  EXPECT_EQ(marker->HitStrength(), 0.0f);
  HitMarker::Confirm(false);
  EXPECT_GT(marker->HitStrength(), 0.9f);
  EXPECT_EQ(marker->KillStrength(), 0.0f);
  EXPECT_EQ(marker->kills(), 0);
  for (int i = 0; i < 15; ++i) World::Get().Step(kFrame);  // past the hit's 0.18 s
  EXPECT_EQ(marker->HitStrength(), 0.0f);
  HitMarker::Confirm(true);
  EXPECT_GT(marker->KillStrength(), 0.9f);
  EXPECT_EQ(marker->kills(), 1);
  // A kill that pauses the game (the last one of a level) still shows: the marker runs on the unscaled clock.
  Time::SetTimeScale(0.0f);
  for (int i = 0; i < 20; ++i) World::Get().Step(kFrame);
  EXPECT_GT(marker->KillStrength(), 0.0f);
  EXPECT_LT(marker->KillStrength(), 0.9f);
  Time::SetTimeScale(1.0f);
}

TEST_F(ThreatWarningTest, AStruckEnemyFlinchesButTheKillingShotLeavesItToDie) {
  enemyObj->SetActive(true);
  World::Get().Step(kFrame);
  Animator* anim = enemyObj->GetComponent<Animator>();
  const int hitLayer = anim->layerCount() - 1;
  ASSERT_TRUE(anim->GetCurrentStateInfo(hitLayer).IsName("No hit"));
  struct Case {
    int hits;  // shots in this round
    const char* state;  // the hit layer's state two frames later
  } cases[] = {{1, "Hit"}, {2, "Hit"}, {1, "No hit"}};  // the fourth hit kills
  for (const Case& c : cases) {
    for (int i = 0; i < 30; ++i) World::Get().Step(kFrame);  // any earlier flinch is over
    for (int i = 0; i < c.hits; ++i) enemy->TakeDamage({0, 1.3f, 0.3f}, {0, 0, 1});
    World::Get().Step(kFrame);  // the blood effect starts
    World::Get().Step(kFrame);  // the controller takes the trigger
    EXPECT_TRUE(anim->GetCurrentStateInfo(hitLayer).IsName(c.state) || anim->GetNextStateInfo(hitLayer).IsName(c.state))
        << c.hits << " hits: " << anim->GetCurrentStateInfo(hitLayer).name();
  }
  EXPECT_TRUE(enemy->death);
}

}  // namespace
