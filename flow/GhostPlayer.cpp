// The ghost's playback against the trial's clock.
#include "flow/GhostPlayer.h"

#include <cstdio>

#include "flow/GhostStore.h"
#include "flow/SabloTimeTrial.h"
#include "platform/anim/Animator.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/math/Rotation.h"

using namespace peek;

// Replays a stored run against the trial's clock. The recording is read at scene load into
// loaded_, OnStart takes it over and shows the first pose, and OnUpdate has ShowAt place the ghost
// for the time since the trial's startTime, so it keeps no timer that could drift.
void GhostPlayer::OnSceneLoaded() {
  loaded_ = GhostStore::Load(course);
  preloaded_ = true;
}

void GhostPlayer::OnStart() {
  // The flag tells "read, but no ghost found" from "not read yet"; only the latter loads here.
  if (preloaded_) ghost_ = std::move(loaded_);
  else ghost_ = GhostStore::Load(course);
  preloaded_ = false;
  // A moved-from optional still holds a value, so it is emptied explicitly.
  loaded_.reset();
  playing = ghost_.has_value();
  if (!playing) {
    owner().SetActive(false);
    return;
  }
  char line[96];  // formatted on the stack, as std::to_string writes a float
  std::snprintf(line, sizeof line, "ghost: racing the best run of %f s", ghost_->runTime);
  Log::Info(line);
  ShowAt(0.0f);
}

void GhostPlayer::OnUpdate() {
  const SabloTimeTrial* t = trial.Get();
  if (!playing || !t || !t->isTimerRunning) return;  // after the run the ghost stays where it stopped
  ShowAt(Time::time() - t->startTime);
}

void GhostPlayer::ShowAt(float seconds) {
  if (!ghost_) return;
  const GhostPose pose = ghost_->PoseAt(seconds);
  transform().SetPositionAndRotation(pose.position, Euler(Vec3(0.0f, pose.yaw, 0.0f)));
  if (Animator* a = GetComponent<Animator>()) {
    a->SetBool("Aim", pose.aim);
    // Play is called only on a change of state, so a running animation is not restarted every
    // frame.
    if (pose.state != shownState_ && pose.state != 0) {
      a->Play(pose.state);
      shownState_ = pose.state;
    }
  }
}

void GhostPlayer::Describe(TypeBuilder<GhostPlayer>& t) {
  t.Field("trial", &GhostPlayer::trial).Field("course", &GhostPlayer::course).Field("playing", &GhostPlayer::playing);
}
