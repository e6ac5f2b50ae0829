// Records the soldier's pose at a fixed rate while the time trial runs, and keeps the recording as the
// course's ghost when the run sets a new best time.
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

  const GhostRecording& recording() const { return recording_; }

  // The pose of `soldier` at `runTime` seconds into the run.
  static GhostPose PoseOf(const peek::SceneObject& soldier, float runTime);

  static void Describe(peek::TypeBuilder<GhostRecorder>& t);

private:
  void Finish(const SabloTimeTrial& t);

  GhostRecording recording_;
  bool started_ = false;
  bool finished_ = false;
  float bestAtStart_ = 0.0f;
  float nextSample_ = 0.0f;
};
