// The shot cycle as plain functions: one frame of the decay case by case, the gate before a shot, the start
// of a first shot, and the rhythms of SEMI, BURST and AUTO weapons when the steps are run frame after frame
// the way the soldier's weapon runs them.
#include <gtest/gtest.h>

#include <vector>

#include "combat/ShotCycle.h"

namespace {

using Mode = InteractiveWeapon::WeaponMode;
constexpr float kDt = 1.0f / 60.0f;

ShotCycle::State Running(float decay, int shots) {
  ShotCycle::State s;
  s.shotDecay = decay;
  s.burstShotCount = shots;
  s.isShotAlive = true;
  return s;
}

ShotCycle::Frame Armed(Mode mode, int burstSize = 3, bool fireHeld = false) {
  ShotCycle::Frame f;
  f.deltaTime = kDt;
  f.armed = true;
  f.mode = mode;
  f.burstSize = burstSize;
  f.fireHeld = fireHeld;
  return f;
}

TEST(ShotCycleTest, OneFrameOfTheDecay) {
  ShotCycle::Frame unarmed = Armed(Mode::SEMI);
  unarmed.armed = false;
  ShotCycle::Frame twiceAsFast = Armed(Mode::SEMI);
  twiceAsFast.rateFactor = 2.0f;
  const float late = 0.4f - 2.0f * kDt;  // at or below after the drop: the mode decides
  struct Case {
    const char* name;
    ShotCycle::State state;
    ShotCycle::Frame frame;
    bool settle, easeRecoil, fireAgain, ended;
    int shotsAfter;
    bool aliveAfter;
  } cases[] = {
      {"fresh shot: the value only runs down", Running(0.5f, 1), Armed(Mode::SEMI), false, false, false, false, 1, true},
      {"past 0.4: the look goes, the kick eases", Running(0.41f, 1), Armed(Mode::SEMI), true, true, false, false, 1, true},
      {"past 0.4 unarmed: the look goes, no kick", Running(0.41f, 1), unarmed, true, false, false, false, 1, true},
      {"late SEMI: the count clears", Running(late, 1), Armed(Mode::SEMI), true, true, false, false, 0, true},
      {"late unarmed: nothing decides", Running(late, 1), unarmed, true, false, false, false, 1, true},
      {"late AUTO held: fires again", Running(late, 1), Armed(Mode::AUTO, 3, true), true, true, true, false, 1, true},
      {"late AUTO let go: the count clears", Running(late, 1), Armed(Mode::AUTO), true, true, false, false, 0, true},
      {"late BURST unfinished: fires again", Running(late, 2), Armed(Mode::BURST, 3), true, true, true, false, 2, true},
      {"late BURST finished: waits", Running(late, 3), Armed(Mode::BURST, 3), true, true, false, false, 3, true},
      {"0.39 at the normal rate: not late yet", Running(0.39f, 1), Armed(Mode::SEMI), true, true, false, false, 1, true},
      {"0.39 twice as fast: late", Running(0.39f, 1), twiceAsFast, true, true, false, false, 0, true},
      {"at 0.2 (above in double precision): runs on", Running(0.2f, 1), Armed(Mode::SEMI), true, true, false, false, 0, true},
      {"below 0.2: the cycle ends", Running(0.19f, 3), Armed(Mode::BURST, 3), false, false, false, true, 0, false},
      {"ran out unarmed: ends the same", Running(0.0f, 2), unarmed, false, false, false, true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ShotCycle::Step step = ShotCycle::Decay(c.state, c.frame);
    EXPECT_EQ(step.settle, c.settle);
    EXPECT_EQ(step.easeRecoil, c.easeRecoil);
    EXPECT_EQ(step.fireAgain, c.fireAgain);
    EXPECT_EQ(step.ended, c.ended);
    EXPECT_EQ(step.next.burstShotCount, c.shotsAfter);
    EXPECT_EQ(step.next.isShotAlive, c.aliveAfter);
    if (c.ended) {
      EXPECT_EQ(step.next.shotDecay, c.state.shotDecay) << "a finished cycle keeps its value";
    } else {
      EXPECT_FLOAT_EQ(step.next.shotDecay, c.state.shotDecay - c.frame.rateFactor * kDt);
    }
    EXPECT_EQ(step.next.nextFireTime, c.state.nextFireTime) << "the decay never touches the fire rate";
  }
}

TEST(ShotCycleTest, TheGateBeforeAShotAndTheStartOfAFirstShot) {
  ShotCycle::State s;
  s.nextFireTime = 2.0f;
  struct GateCase {
    const char* name;
    ShotCycle::Gate gate;
    bool opens;
  } gates[] = {
      {"after the fire rate, aiming", {2.5f, true, false, false}, true},
      {"exactly at the fire time", {2.0f, true, false, false}, true},
      {"before the fire time", {1.99f, true, false, false}, false},
      {"not aiming", {2.5f, false, false, false}, false},
      {"aim blocked", {2.5f, true, true, false}, false},
      {"reloading", {2.5f, true, false, true}, false},
  };
  for (const GateCase& c : gates) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShotCycle::MayShoot(s, c.gate), c.opens);
  }

  struct StartCase {
    int activeWeapon, shots;
    bool aiming, starts;
  } starts[] = {{1, 0, true, true}, {3, 0, true, true}, {0, 0, true, false}, {1, 1, true, false}, {1, 0, false, false}};
  for (const StartCase& c : starts) {
    SCOPED_TRACE(::testing::Message() << "slot " << c.activeWeapon << ", shots " << c.shots << ", aiming " << c.aiming);
    EXPECT_EQ(ShotCycle::StartsFirstShot(Running(0.3f, c.shots), c.activeWeapon, c.aiming), c.starts);
  }
}

TEST(ShotCycleTest, AShotWaitsForTheFireRateAndRestartsTheCycle) {
  ShotCycle::State s = Running(0.25f, 2);
  s = ShotCycle::Fired(s, 10.0f, 0.3f);
  EXPECT_FLOAT_EQ(s.nextFireTime, 10.3f);
  EXPECT_EQ(s.burstShotCount, 3);
  EXPECT_FLOAT_EQ(s.shotDecay, 0.25f) << "the value restarts only after the shot's effects";
  s.isShotAlive = false;
  s = ShotCycle::Restarted(s, 0.5f);
  EXPECT_TRUE(s.isShotAlive);
  EXPECT_FLOAT_EQ(s.shotDecay, 0.5f);
  EXPECT_EQ(s.burstShotCount, 3);
}

// The weapon's frame, reduced to the cycle: a first shot when the frame may start one, then the decay step
// of a running cycle, whose follow-up shots go through the same gate. Returns the game times of the shots.
std::vector<float> ShotTimes(Mode mode, float fireRate, int burstSize, bool fireHeld, float seconds) {
  ShotCycle::State s;
  s.shotDecay = 0.5f;
  std::vector<float> times;
  float time = 0.0f;
  auto attempt = [&] {
    if (!ShotCycle::MayShoot(s, {time, true, false, false})) return;
    s = ShotCycle::Restarted(ShotCycle::Fired(s, time, fireRate), 0.5f);
    times.push_back(time);
  };
  for (int frame = 0; time < seconds; ++frame, time = frame * kDt) {
    if (ShotCycle::StartsFirstShot(s, 1, true)) attempt();
    if (!s.isShotAlive) continue;
    const ShotCycle::Step step = ShotCycle::Decay(s, Armed(mode, burstSize, fireHeld));
    s = step.next;
    if (step.fireAgain) attempt();
  }
  return times;
}

TEST(ShotCycleTest, TheModesGiveTheirRhythm) {
  const float frame = kDt * 1.01f;
  // A quick SEMI weapon fires again once the cycle has passed 0.4 less two frames, about 0.1 s on.
  const std::vector<float> semi = ShotTimes(Mode::SEMI, 0.05f, 0, false, 2.0f);
  ASSERT_GE(semi.size(), 10u);
  for (std::size_t i = 1; i < semi.size(); ++i) {
    EXPECT_GE(semi[i] - semi[i - 1], 0.1f - frame);
    EXPECT_LE(semi[i] - semi[i - 1], 0.1f + 3 * frame);
  }
  // A slow one waits for its fire rate.
  const std::vector<float> slow = ShotTimes(Mode::SEMI, 0.3f, 0, false, 2.0f);
  ASSERT_GE(slow.size(), 5u);
  for (std::size_t i = 1; i < slow.size(); ++i) {
    EXPECT_GE(slow[i] - slow[i - 1], 0.3f - 1e-4f);
    EXPECT_LE(slow[i] - slow[i - 1], 0.3f + 2 * frame);
  }
  // AUTO without the shoot axis is a SEMI weapon; with it held the follow-ups come from the cycle itself.
  EXPECT_EQ(ShotTimes(Mode::AUTO, 0.05f, 0, false, 2.0f), semi);
  const std::vector<float> held = ShotTimes(Mode::AUTO, 0.05f, 0, true, 2.0f);
  ASSERT_GE(held.size(), semi.size());
  EXPECT_LT(held[1], semi[1]) << "the follow-up comes a frame before a SEMI weapon's next first shot";
  for (std::size_t i = 1; i < held.size(); ++i) EXPECT_LE(held[i] - held[i - 1], semi[1] - semi[0] + 1e-4f);

  // BURST of 3: three shots, each at least the fire rate apart, then nothing until the cycle has run down
  // to 0.2, 0.3 s after the third.
  const std::vector<float> burst = ShotTimes(Mode::BURST, 0.05f, 3, false, 2.0f);
  ASSERT_GE(burst.size(), 6u);
  for (std::size_t i = 1; i < burst.size(); ++i) {
    const float gap = burst[i] - burst[i - 1];
    EXPECT_GE(gap, 0.05f - 1e-4f);
    if (i % 3 == 0) {
      EXPECT_GE(gap, 0.3f) << "shot " << i << " starts a new burst";
      EXPECT_LE(gap, 0.3f + 3 * frame);
    } else {
      EXPECT_LT(gap, 0.3f) << "shot " << i << " belongs to the burst";
    }
  }
}

}  // namespace
