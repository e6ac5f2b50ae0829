// Roles of the bones of a humanoid skeleton, and their names in content ("hips", "leftFoot", ...).
// Game code looks bones up by role so that skeletons with different bone names work alike.
#pragma once

#include <optional>
#include <string_view>

#include "platform/core/FieldCodec.h"

namespace peek {

enum class HumanBone {
  Hips,
  Spine,
  Chest,
  Neck,
  Head,
  LeftUpperArm,
  RightUpperArm,
  LeftLowerArm,
  RightLowerArm,
  LeftHand,
  RightHand,
  LeftUpperLeg,
  RightUpperLeg,
  LeftLowerLeg,
  RightLowerLeg,
  LeftFoot,
  RightFoot,
};

inline constexpr int kHumanBoneCount = 17;

template <>
struct EnumNames<HumanBone> {
  static constexpr const char* names[] = {
      "hips",         "spine",        "chest",         "neck",         "head",          "leftUpperArm",
      "rightUpperArm", "leftLowerArm", "rightLowerArm", "leftHand",     "rightHand",     "leftUpperLeg",
      "rightUpperLeg", "leftLowerLeg", "rightLowerLeg", "leftFoot",     "rightFoot"};
};

inline const char* HumanBoneName(HumanBone b) { return EnumNames<HumanBone>::names[static_cast<int>(b)]; }
std::optional<HumanBone> HumanBoneFromName(std::string_view name);

}  // namespace peek
