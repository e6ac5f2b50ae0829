// A humanoid skeleton description (content/skeletons/*.json): which child path of a character carries
// each bone role, and the rest placement used when the bones are built for a character without a model.
//   {"bones": [{"role": "hips", "path": "Hips", "position": [0, 1, 0], "rotation": [0, 0, 0]}, ...]}
// Bones are listed parents first; a bone's parent is the object at its path minus the last name.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/HumanBone.h"
#include "platform/math/Types.h"

namespace peek {

class SceneObject;

struct HumanSkeleton {
  struct Bone {
    HumanBone role = HumanBone::Hips;
    std::string path;    ///< child path under the character, e.g. "Hips/Spine/Chest"
    Vec3 position{0.0f};  ///< metres, local to the parent bone
    Quat rotation = kIdentity;  ///< rest local rotation
  };
  std::string file;
  std::vector<Bone> bones;
  JointRoles roles;  ///< the joint name of each bone (the last name of its path), to match models by

  const Bone* Find(HumanBone role) const;

  // Loads and caches by path under the content root; nullptr with one error line when the file is bad.
  static std::shared_ptr<const HumanSkeleton> Load(const std::string& path, std::string* error = nullptr);
  static void ClearCache();
};

// Creates the bone objects of `skeleton` that `character` does not have yet (transforms only, placed at
// their rest pose). Existing bones are left as they are, so a character with authored bones keeps them.
void BuildHumanoidBones(SceneObject& character, const HumanSkeleton& skeleton);

}  // namespace peek
