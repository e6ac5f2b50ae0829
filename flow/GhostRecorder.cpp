// Sampling the soldier's pose during the run and keeping a new best run's recording, staged before its
// best time is stored and committed once it is.
#include "flow/GhostRecorder.h"

#include <algorithm>

#include "flow/GhostStore.h"
#include "flow/SabloTimeTrial.h"
#include "platform/anim/Animator.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

using namespace peek;

// Samples the soldier into recording_ from the moment the trial's timer runs. The run ends in one
// of two ways: the trial calls StageBestRun, or OnUpdate sees the timer stopped and sets
// finished_, after which Stage refuses. So a best run must be staged before that update, and
// CommitBestRun must follow, since Commit acts only on a staged recording.
GhostPose GhostRecorder::PoseOf(const SceneObject& soldier, float runTime) {
  GhostPose p;
  p.time = runTime;
  p.position = soldier.transform().position();
  p.yaw = soldier.transform().eulerAngles().y;
  if (const Animator* a = soldier.GetComponent<Animator>()) {
    p.aim = a->GetBool("Aim");
    if (a->layerCount() > 0) p.state = a->GetCurrentStateInfo(0).nameHash;
  }
  return p;
}

std::size_t GhostRecorder::RunRoom() const {
  // At the default 10 poses per second this is 6000; the clamp keeps it between 600 and 72000.
  return static_cast<std::size_t>(std::clamp(sampleRate, 1.0f, 120.0f) * 600.0f);
}

void GhostRecorder::OnSceneLoaded() { recording_.poses.reserve(RunRoom()); }

void GhostRecorder::OnUpdate() {
  SabloTimeTrial* t = trial.Get();
  if (!t || finished_) return;
  SceneObject* soldier = target ? target.Get() : t->player.Get();
  if (!started_) {
    if (!t->isTimerRunning) return;
    started_ = true;
    // Does nothing when the room made at scene load is still enough.
    recording_.poses.reserve(RunRoom());
  }
  if (!t->isTimerRunning) {
    finished_ = true;  // a run that set no best: the trial staged nothing
    return;
  }
  const float runTime = Time::time() - t->startTime;
  // Samples fall on a fixed grid of the run's time; the slack absorbs the rounding of summed frame times.
  constexpr float kSlack = 1e-4f;
  if (soldier && runTime + kSlack >= nextSample_ && recording_.poses.size() < GhostRecording::kMaxPoses) {
    recording_.poses.push_back(PoseOf(*soldier, runTime));
    // The lower bound keeps the division from zero or negative rates. A long frame gives one pose,
    // not several: at rate 10 with 0.1 due and the run at 0.35, one is stored and the next falls
    // due at 0.4.
    const float interval = 1.0f / std::clamp(sampleRate, 0.01f, 120.0f);
    while (nextSample_ <= runTime + kSlack) nextSample_ += interval;
  }
}

bool GhostRecorder::Stage(const SabloTimeTrial& t) {
  if (finished_) return false;
  finished_ = true;
  recording_.runTime = t.totalTime;
  SceneObject* soldier = target ? target.Get() : t.player.Get();
  // A last pose at the exact total time closes the recording, which would otherwise end at the
  // latest grid sample.
  if (soldier) recording_.poses.push_back(PoseOf(*soldier, t.totalTime));
  if (recording_.poses.empty()) return false;
  std::string error;
  staged_ = GhostStore::Stage(course, recording_, &error);
  if (!staged_) Log::Error("ghost: the best run could not be kept: " + error);
  return staged_;
}

void GhostRecorder::Commit() {
  if (!staged_) return;
  // Cleared before the attempt, so one staging is committed at most once, even if the commit
  // fails.
  staged_ = false;
  std::string error;
  if (GhostStore::Commit(course, &error))
    Log::Info("ghost: kept the best run of " + std::to_string(recording_.runTime) + " s (" +
              std::to_string(recording_.poses.size()) + " poses)");
  else
    Log::Error("ghost: the best run could not be kept: " + error);
}

bool GhostRecorder::StageBestRun(const SabloTimeTrial& trial) {
  bool any = false;
  World::Get().ForEachComponent<GhostRecorder>([&](GhostRecorder& r) {
    // Stage runs for each matching recorder, even after one has succeeded.
    if (r.trial.Get() == &trial && r.Stage(trial)) any = true;
  });
  return any;
}

void GhostRecorder::CommitBestRun(const SabloTimeTrial& trial) {
  World::Get().ForEachComponent<GhostRecorder>([&](GhostRecorder& r) {
    if (r.trial.Get() == &trial) r.Commit();
  });
}

void GhostRecorder::Describe(TypeBuilder<GhostRecorder>& t) {
  t.Field("trial", &GhostRecorder::trial)
      .Field("target", &GhostRecorder::target)
      .Field("course", &GhostRecorder::course)
      .Field("sampleRate", &GhostRecorder::sampleRate);
}
