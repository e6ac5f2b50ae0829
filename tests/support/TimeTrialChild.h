// A child process that runs a small timed course again and again with a real preference file, each run
// faster than the last, so that every run stores a new best time and its ghost; the tests kill it with
// SIGKILL at any moment and then check that the stored best time and the kept ghost are still a pair.
#pragma once

#include <unistd.h>

#include <string>

#include "flow/GhostRecorder.h"
#include "flow/SabloTimeTrial.h"
#include "health/HealthManager.h"
#include "health/PlayerHealth.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "tests/support/GameWorld.h"

namespace peek::testing {

inline constexpr const char* kKillCourse = "Kill Course";

// One run of the course: `frames` frames of 0.05 s until its one enemy falls, a recorder on the soldier.
inline void RunTimedCourse(int frames) {
  StartGameWorld();
  World& w = World::Get();
  SceneObject* player = w.CreateObject("Player");
  player->tag = "Player";
  player->AddComponent<PlayerHealth>();
  SceneObject* enemy = w.CreateObject("Enemy");
  enemy->tag = "Enemy";
  auto* enemyHealth = enemy->AddComponent<HealthManager>();
  SceneObject* t = w.CreateObject("Trial");
  auto* trial = t->AddComponent<SabloTimeTrial>();
  auto* recorder = t->AddComponent<GhostRecorder>();
  recorder->trial = trial;
  recorder->course = kKillCourse;
  for (int i = 0; i < frames; ++i) {
    player->transform().SetPosition({0, 0, 0.1f * static_cast<float>(i)});
    w.Step(0.05f);
  }
  enemyHealth->dead = true;
  w.Step(0.05f);
  w.Step(0.05f);
}

// Runs in the child; never returns. Reports each finished run's number through the pipe. Exits 3 when
// the store cannot be opened, 4 when the pipe breaks.
[[noreturn]] inline void RunTrialsUntilKilled(const std::string& prefsPath, int reportFd) {
  Log::SetConsoleEcho(false);
  if (!PreferenceStore::Main().Open(prefsPath)) _exit(3);
  for (int run = 0;; ++run) {
    RunTimedCourse(400 - run % 390);  // faster each time: every run is a new best
    if (write(reportFd, &run, sizeof run) != static_cast<ssize_t>(sizeof run)) _exit(4);
  }
}

}  // namespace peek::testing
