// Records the soldier's pose at a fixed rate while the time trial runs. When the run sets a new best time
// the trial has the recording staged as the course's ghost before it stores that best, and committed after.
#pragma once

#include <string>

#include "flow/GhostRecording.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class SabloTimeTrial;

class GhostRecorder : public peek::Component {
public:
  peek::Ref<SabloTimeTrial> trial;
  peek::Ref<peek::SceneObject> target;  ///< the soldier; the trial's player when not set
  std::string course = "Time Trial";    ///< names the ghost file
  float sampleRate = 10.0f;             ///< poses per second of game time, (0, 120]

  void OnUpdate() override;
  // Room for a whole run's samples, made before the run starts.
  void OnSceneLoaded() override;

  const GhostRecording& recording() const { return recording_; }

  // The pose of `soldier` at `runTime` seconds into the run.
  static GhostPose PoseOf(const peek::SceneObject& soldier, float runTime);

  // The trial's new best: every recorder of `trial` ends its recording and stages it, before the best time
  // is stored. True when at least one ghost was staged (errors are logged, one line each).
  static bool StageBestRun(const SabloTimeTrial& trial);
  // The best time is on disk: the staged ghosts of `trial` become the kept ones.
  static void CommitBestRun(const SabloTimeTrial& trial);

  static void Describe(peek::TypeBuilder<GhostRecorder>& t);

private:
  bool Stage(const SabloTimeTrial& t);
  void Commit();

  GhostRecording recording_;
  std::size_t RunRoom() const;  // samples of ten minutes at sampleRate
  bool started_ = false;
  bool finished_ = false;
  bool staged_ = false;
  float nextSample_ = 0.0f;
};
