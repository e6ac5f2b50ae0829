// Procedural poses: bone rotations computed from a state's normalised time, so characters visibly
// idle, run, crouch, take cover, aim, fire, reload, flinch and fall without authored clips.
// A pose gives rotation offsets (applied on top of each bone's rest rotation) for the roles it moves;
// roles it leaves out are left to lower layers.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/anim/HumanBone.h"
#include "platform/math/Types.h"

namespace peek {

struct PoseSample {
  std::array<Quat, kHumanBoneCount> offset;
  std::uint32_t mask = 0;  ///< bit per HumanBone role the pose moves
  float hipsDrop = 0.0f;   ///< metres the hips are lowered (crouch, cover, die)

  void Set(HumanBone role, const Quat& q) {
    offset[static_cast<int>(role)] = q;
    mask |= 1u << static_cast<int>(role);
  }
};

// Pose ids for the names content uses: "idle", "walk", "run", "crouch", "cover", "aim", "fire", "reload",
// "hit", "die". -1 for an unknown name.
int FindPose(std::string_view name);
// Samples pose `id` at normalised time t (one pass = 0..1; loops repeat).
void SamplePose(int id, float t, PoseSample& out);

}  // namespace peek
