// The roles of the bones of a humanoid skeleton and their names in content ("hips", "leftFoot", ...), and
// the joint names one skeleton description gives them. They sit with the models, which are matched to them
// by name; the animation layer above reads and plays them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

inline constexpr const char* kHumanBoneNames[kHumanBoneCount] = {
    "hips",          "spine",        "chest",         "neck",         "head",          "leftUpperArm",
    "rightUpperArm", "leftLowerArm", "rightLowerArm", "leftHand",     "rightHand",     "leftUpperLeg",
    "rightUpperLeg", "leftLowerLeg", "rightLowerLeg", "leftFoot",     "rightFoot"};

inline const char* HumanBoneName(HumanBone b) { return kHumanBoneNames[static_cast<int>(b)]; }

inline std::optional<HumanBone> HumanBoneFromName(std::string_view name) {
  for (int i = 0; i < kHumanBoneCount; ++i)
    if (name == kHumanBoneNames[i]) return static_cast<HumanBone>(i);
  return std::nullopt;
}

// The joint each role is matched to by name, as one skeleton description says.
struct JointRoles {
  std::string file;  ///< the description that names them, for messages and the model cache
  std::vector<std::pair<HumanBone, std::string>> joints;  ///< role and joint name, parents first
};

}  // namespace peek
