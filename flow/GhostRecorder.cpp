// Sampling the soldier's pose during the run and keeping a new best run's recording.
#include "flow/GhostRecorder.h"

#include <algorithm>

#include "flow/GhostStore.h"
#include "flow/SabloTimeTrial.h"
#include "platform/anim/Animator.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"

using namespace peek;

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

void GhostRecorder::OnUpdate() {
  SabloTimeTrial* t = trial.Get();
  if (!t || finished_) return;
  SceneObject* soldier = target ? target.Get() : t->player.Get();
  if (!started_) {
    if (!t->isTimerRunning) return;
    started_ = true;
    bestAtStart_ = t->bestTime;
    recording_.poses.reserve(static_cast<std::size_t>(std::clamp(sampleRate, 1.0f, 120.0f) * 600.0f));
  }
  if (!t->isTimerRunning) {
    Finish(*t);
    return;
  }
  const float runTime = Time::time() - t->startTime;
  // Samples fall on a fixed grid of the run's time; the slack absorbs the rounding of summed frame times.
  constexpr float kSlack = 1e-4f;
  if (soldier && runTime + kSlack >= nextSample_ && recording_.poses.size() < GhostRecording::kMaxPoses) {
    recording_.poses.push_back(PoseOf(*soldier, runTime));
    const float interval = 1.0f / std::clamp(sampleRate, 0.01f, 120.0f);
    while (nextSample_ <= runTime + kSlack) nextSample_ += interval;
  }
}

void GhostRecorder::Finish(const SabloTimeTrial& t) {
  finished_ = true;
  recording_.runTime = t.totalTime;
  SceneObject* soldier = target ? target.Get() : t.player.Get();
  if (soldier) recording_.poses.push_back(PoseOf(*soldier, t.totalTime));
  // No best before (0) means any finished run is the best; otherwise the trial raised its best this run.
  const bool newBest = bestAtStart_ == 0.0f || t.bestTime != bestAtStart_;
  if (!newBest || recording_.poses.empty()) return;
  std::string error;
  if (GhostStore::Save(course, recording_, &error))
    Log::Info("ghost: kept the best run of " + std::to_string(t.totalTime) + " s (" +
              std::to_string(recording_.poses.size()) + " poses)");
  else
    Log::Error("ghost: the best run could not be kept: " + error);
}

void GhostRecorder::Describe(TypeBuilder<GhostRecorder>& t) {
  t.Field("trial", &GhostRecorder::trial)
      .Field("target", &GhostRecorder::target)
      .Field("course", &GhostRecorder::course)
      .Field("sampleRate", &GhostRecorder::sampleRate);
}
