// A ghost: the soldier's pose sampled at a fixed rate during a timed run, and the file it is kept in.
// Playing it back reads the pose at any time of the run, positions and facing blended between samples.
#pragma once

#include <string>
#include <vector>

#include "platform/math/Types.h"

struct GhostPose {
  float time = 0.0f;           ///< seconds since the start of the run
  peek::Vec3 position{0.0f};   ///< world metres
  float yaw = 0.0f;            ///< facing, degrees about +Y
  bool aim = false;            ///< aiming
  int state = 0;               ///< name id of the animation state of layer 0
};

struct GhostRecording {
  static constexpr int kVersion = 1;
  static constexpr std::size_t kMaxPoses = 200000;  ///< about 5.5 hours at 10 per second

  float runTime = 0.0f;  ///< seconds of the whole run
  std::vector<GhostPose> poses;  ///< by time, non-decreasing

  // The pose at `time`: clamped to the first and last sample; position and facing (the short way round)
  // blended between the two samples around it, aim and state taken from the earlier one.
  GhostPose PoseAt(float time) const;

  std::string ToJson() const;
  // False (with *error naming the problem) for text that is not a whole, well-formed ghost.
  static bool FromJson(const std::string& text, GhostRecording& out, std::string* error);
};
