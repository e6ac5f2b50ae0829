// The state machine's frame: actions before transitions, at most one switch a frame, the remain state, entry
// hooks (actions in order, decisions from the last transition to the first), the once-a-frame sight cast,
// the shared cover-spot table and the controller's creation.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "enemy_ai/CoverLookup.h"
#include "enemy_ai/EnemyAnimation.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "tests/enemy_ai/AiTestFixture.h"

using namespace peek;
using namespace peek::testing;
using EnemyAI::StateController;

namespace {

using Journal = std::vector<std::string>;

// Runs small hand-made state graphs on real controllers and checks the order of calls through a
// journal. The recording actions and scripted decisions write their label and the hook that ran
// into one shared list, which the tests compare with the expected sequence. States and transitions
// have to be built before MakeEnemy, because the entry hooks of the first state run ahead of its
// first frame. The later tests leave the journal aside and check the controller's sight cast,
// cover-spot table and creation.
class RecordingAction : public EnemyAI::Action {
public:
  RecordingAction(std::string l, Journal& j) : label(std::move(l)), journal(j) {}
  void Act(StateController&) override { journal.push_back(label + ".act"); }
  void OnEnableAction(StateController&) override { journal.push_back(label + ".enter"); }
  std::string label;
  Journal& journal;
};

// Gives a fixed answer, so the branch taken is known in advance, and notes each call, so a
// decision that was skipped shows up as a missing entry.
class ScriptedDecision : public EnemyAI::Decision {
public:
  ScriptedDecision(std::string l, bool a, Journal& j) : label(std::move(l)), answer(a), journal(j) {}
  bool Decide(StateController&) override {
    journal.push_back(label + ".decide");
    return answer;
  }
  void OnEnableDecision(StateController&) override { journal.push_back(label + ".enter"); }
  std::string label;
  bool answer;
  Journal& journal;
};

class StateMachineTest : public AiWorld {
protected:
  // Three states A (initial), B and C, each with one recording action.
  void SetUp() override {
    AiWorld::SetUp();
    // SetUp also runs once per case in the table test, so entries from the case before must go.
    journal.clear();
    for (const char* n : {"A", "B", "C"}) {
      states[n] = std::make_unique<EnemyAI::State>();
      states[n]->name = n;
      actions[n] = std::make_unique<RecordingAction>(n, journal);
      // The state gets a plain pointer; the fixture's maps own the actions and must keep them
      // while an enemy uses the state.
      states[n]->actions.push_back(actions[n].get());
    }
  }
  EnemyAI::State* S(const std::string& n) {
    if (n == "remain") return remain.get();
    // An unknown name throws here, where operator[] would quietly add an empty state.
    return states.at(n).get();
  }
  // Adds to `from` a transition whose decision answers `answer`, with branches named as in S().
  void AddTransition(const std::string& from, const std::string& label, bool answer, const std::string& onTrue,
                     const std::string& onFalse) {
    // Held by unique_ptr so that a decision keeps its address when the vector grows; the
    // transitions point at it.
    decisions.push_back(std::make_unique<ScriptedDecision>(label, answer, journal));
    S(from)->transitions.push_back({decisions.back().get(), S(onTrue), S(onFalse)});
  }

  std::map<std::string, std::unique_ptr<EnemyAI::State>> states;
  std::map<std::string, std::unique_ptr<RecordingAction>> actions;
  std::vector<std::unique_ptr<ScriptedDecision>> decisions;
  Journal journal;
};

TEST_F(StateMachineTest, TransitionsPickAtMostOneNewStateAFrame) {
  struct Branch {
    bool answer;
    const char* onTrue;
    const char* onFalse;
  };
  struct Case {
    const char* name;
    std::vector<Branch> transitions;  // of state A
    const char* stateAfter;
    Journal frame;  // what the first frame records after A's entry hooks
  };
  // In the first case d0 answers true and leads to the remain state, which is no switch, so d1 is
  // asked too and its true branch leads to C. In the last case d0 answers false and leads to B, so
  // d1 is never asked and has no entry.
  const Case cases[] = {
      {"remain then other: switches, both decided",
       {{true, "remain", "B"}, {true, "C", "B"}},
       "C",
       {"A.act", "d0.decide", "d1.decide", "C.enter"}},
      {"self is no switch and re-runs no entry hook",
       {{true, "A", "B"}},
       "A",
       {"A.act", "d0.decide"}},
      {"false branch to the remain state changes nothing",
       {{false, "B", "remain"}, {false, "C", "remain"}},
       "A",
       {"A.act", "d0.decide", "d1.decide"}},
      {"the first switch wins; later decisions do not run",
       {{false, "remain", "B"}, {true, "C", "C"}},
       "B",
       {"A.act", "d0.decide", "B.enter"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has already called SetUp once and calls TearDown again after the last case, so
    // both must stand being repeated. The rebuilt states start without transitions.
    SetUp();
    for (std::size_t i = 0; i < c.transitions.size(); ++i)
      AddTransition("A", "d" + std::to_string(i), c.transitions[i].answer, c.transitions[i].onTrue,
                    c.transitions[i].onFalse);
    StateController* sc = MakeEnemy("Enemy", {0, 0, 0}, {}, S("A"));
    Frames(1);
    // Entry hooks before the first frame: A's action, then its decisions from the last transition to the first.
    Journal expected{"A.enter"};
    // The index is tested before it is lowered, so the unsigned count stops cleanly at zero. Two
    // transitions give d1.enter, then d0.enter.
    for (std::size_t i = c.transitions.size(); i-- > 0;) expected.push_back("d" + std::to_string(i) + ".enter");
    expected.insert(expected.end(), c.frame.begin(), c.frame.end());
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(sc->currentState->name, c.stateAfter);
    TearDown();
  }
}

TEST_F(StateMachineTest, NewStateActsFromTheNextFrameAfterItsEntryHooks) {
  AddTransition("A", "toB", true, "B", "A");
  // Answers false, which leads to the remain state, so B is still current in the second frame.
  AddTransition("B", "stay", false, "C", "remain");
  MakeEnemy("Enemy", {0, 0, 0}, {}, S("A"));
  Frames(1);
  // B's entry hooks run in the frame of the switch, but B.act is absent: its action waits for the
  // next frame.
  const Journal firstFrame{"A.enter", "toB.enter", "A.act", "toB.decide", "B.enter", "stay.enter"};
  EXPECT_EQ(journal, firstFrame);
  journal.clear();
  Frames(1);
  EXPECT_EQ(journal, (Journal{"B.act", "stay.decide"}));
}

TEST_F(StateMachineTest, RemainStateIsNeverEntered) {
  AddTransition("A", "always", true, "remain", "remain");
  StateController* sc = MakeEnemy("Enemy", {0, 0, 0}, {}, S("A"));
  Frames(5);
  EXPECT_EQ(sc->currentState.get(), S("A"));
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "A.enter"), 1);
  // Had the remain state been entered, A would have stopped acting after the first frame; five
  // acts and one entry show that it never left A.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "A.act"), 5);
}

TEST_F(StateMachineTest, BlockedSightCastsOncePerFrame) {
  StateController* sc = MakeEnemy("Enemy", {0, 0, 0});
  // A low wall between the enemy (head height 1.5) and the player's feet.
  SceneObject* wall = MakeBox("Wall", {0, 1, 5}, {4, 2, 0.5f}, kCoverLayer);
  // Brings the physics scene up to date with the new wall, so that the sight cast can hit it.
  Physics::SyncTransforms();
  Frames(1);
  EXPECT_TRUE(sc->BlockedSight());
  wall->transform().SetPosition({50, 1, 5});
  Physics::SyncTransforms();
  // The wall is already away and synced, so a fresh cast would find the view clear; a true answer
  // must come from the stored result.
  EXPECT_TRUE(sc->BlockedSight()) << "the second test of the frame reuses the first cast";
  Frames(1);
  EXPECT_FALSE(sc->BlockedSight()) << "a new frame casts again";
}

TEST_F(StateMachineTest, BlockedSightIgnoresLayersOutsideCoverAndObstacles) {
  StateController* sc = MakeEnemy("Enemy", {0, 0, 0});
  // The same box as the wall in the test above, at the same place, so that only the layer differs.
  MakeBox("Crate", {0, 1, 5}, {4, 2, 0.5f}, kEnemyLayer);
  Physics::SyncTransforms();
  Frames(1);
  EXPECT_FALSE(sc->BlockedSight());
}

TEST_F(StateMachineTest, BlockedSightWithoutAimTargetLogsAndAimsAtTheOrigin) {
  StateController* sc = MakeEnemy("Enemy", {0, 0, 3}, [](StateController& c) { c.aimTarget = nullptr; });
  // Halfway between the enemy at z = 3 and the origin, so a blocked view shows where the cast was
  // aimed.
  MakeBox("Wall", {0, 1, 1.5f}, {4, 2, 0.5f}, kCoverLayer);
  Physics::SyncTransforms();
  Frames(1);
  // Capturing starts after the frame, so the error must come from the call below.
  LogCapture log;
  EXPECT_TRUE(sc->BlockedSight()) << "the wall stands between the enemy and the zero vector";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Assign an aim target to Enemy"));
}

TEST_F(StateMachineTest, CoverSpotTableIsSharedAndIgnoresTheCallersOwnSpot) {
  StateController* a = MakeEnemy("A", {0, 0, 0});
  EXPECT_TRUE(IsNoPoint(a->CoverSpot()));
  a->SetCoverSpot({1, 0, 1});
  // The caller's own entry lies at distance 0, well within the margin of 5, and still must not
  // count.
  EXPECT_FALSE(a->IsNearOtherSpot({1, 0, 1}, 5.0f)) << "a table holding only the caller's entry";

  StateController* b = MakeEnemy("B", {5, 0, 0});
  b->SetCoverSpot({4, 0, 1});
  struct Case {
    Vec3 spot;
    float margin;
    bool near;
  };
  // Distances from b's spot are 0, 2, 2.01 and 3. The margin is inclusive: 2 within 2 is near,
  // 2.01 is not. The last spot lies on a's own entry, which is ignored, and 3 is beyond 0.5.
  const Case cases[] = {{{4, 0, 1}, 0.0f, true},   // on b's spot
                        {{4, 0, 3}, 2.0f, true},   // exactly at the margin
                        {{4, 0, 3.01f}, 2.0f, false},
                        {{1, 0, 1}, 0.5f, false}};  // on a's own spot, far from b's
  for (const Case& c : cases) EXPECT_EQ(a->IsNearOtherSpot(c.spot, c.margin), c.near) << c.spot.z;
  EXPECT_TRUE(b->IsNearOtherSpot({1, 0, 1}, 0.1f)) << "b sees a's spot";

  EXPECT_EQ(StateController::coverSpotTable().size(), 2u);
  World::Get().Destroy(&b->owner());
  // The entry is checked after a step, which lets the destruction take effect.
  Frames(1);
  EXPECT_EQ(StateController::coverSpotTable().size(), 1u) << "a destroyed controller leaves the table";
  EXPECT_FALSE(a->IsNearOtherSpot({4, 0, 1}, 0.1f));
}

TEST_F(StateMachineTest, CreationSetsUpTheEnemyAndOneSharedCoverFinder) {
  EXPECT_EQ(World::Get().FindWithTag("GameController"), nullptr);
  // These values are set by the callback so that the controller's start-up can derive others from
  // them, as checked below.
  StateController* a = MakeEnemy("A", {0, 0, 0}, [](StateController& c) {
    c.bullets = 12;
    c.perceptionRadius = 9.0f;
    c.maximumBurst = 5;
  });
  StateController* b = MakeEnemy("B", {3, 0, 0});
  SceneObject* gc = World::Get().FindWithTag("GameController");
  ASSERT_NE(gc, nullptr) << "made when the scene has none";
  EXPECT_EQ(gc->name, "GameController");
  std::vector<EnemyAI::CoverLookup*> finders;
  gc->GetComponents(finders);
  // Two enemies were created, but the second found the first one's object and finder instead of
  // adding its own.
  ASSERT_EQ(finders.size(), 1u);
  EXPECT_EQ(a->coverLookup.Get(), finders[0]);
  EXPECT_EQ(b->coverLookup.Get(), finders[0]);
  EXPECT_EQ(a->enemyAnimation.Get(), a->owner().GetComponent<EnemyAI::EnemyAnimation>());
  EXPECT_EQ(a->nav.Get(), a->owner().GetComponent<NavMeshAgent>());
  EXPECT_EQ(a->magBullets(), 12);
  // Half the perception radius: 9 / 2 = 4.5.
  EXPECT_FLOAT_EQ(a->nearRadius, 4.5f);
  EXPECT_FLOAT_EQ(a->variables.shotsInRound, 5.0f);
  EXPECT_TRUE(a->aiActive());
  EXPECT_EQ(a->coverHash, -1);

  a->bullets = 0;
  a->reloading = true;
  ASSERT_TRUE(World::Get().CallMethod(*a, "EndReloadWeapon")) << "reachable by name from the reload animation";
  EXPECT_FALSE(a->reloading);
  // The refill goes back to the 12 bullets noted as the magazine size at creation, not to a fixed
  // number.
  EXPECT_EQ(a->bullets, 12);
}

TEST_F(StateMachineTest, ControllerWithoutInitialStateStaysIdleWithAnError) {
  // Capturing starts before the enemy is made, so an error logged during its creation is caught as
  // well.
  LogCapture log;
  StateController* sc = MakeEnemy("Lost", {0, 0, 0}, [](StateController& c) { c.currentState = nullptr; });
  Frames(2);
  EXPECT_FALSE(sc->aiActive());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Lost"));
}

}  // namespace
