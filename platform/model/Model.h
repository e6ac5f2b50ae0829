// Models: meshes, joints and animation clips read from glTF 2.0 files under content/ (models/*.gltf).
// A skinned model's joints are matched to the humanoid bone roles of a skeleton description by name
// (the last name of each bone's path: "Hips", "LeftUpperArm", ...), so the animation layer can play its
// clips on any character with that skeleton and the renderer can skin it from the character's bones.
// Everything is in the game's frame (+X right, +Y up, +Z forward): the loader mirrors glTF's X.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/model/BoneRoles.h"
#include "platform/math/Types.h"

namespace peek {

inline constexpr int kMaxModelJoints = 64;  ///< joints a skinned model may have (the shaders' palette)

struct ModelVertex {
  Vec3 position{0.0f};  ///< bind pose, model space
  Vec3 normal{0.0f, 1.0f, 0.0f};
  Color color;          ///< the material's base colour
  std::uint8_t joints[4] = {0, 0, 0, 0};
  float weights[4] = {1.0f, 0.0f, 0.0f, 0.0f};  ///< sum to 1 on skinned models
};

struct ModelJoint {
  std::string name;
  int parent = -1;  ///< index of the parent joint, -1 at the top; parents come before children
  Vec3 restPosition{0.0f};  ///< local to the parent (for a top joint: model space)
  Quat restRotation = kIdentity;
  Mat4 inverseBind{1.0f};  ///< model space to the joint's bind space
  int role = -1;           ///< HumanBone index, -1 for joints without a humanoid role
};

// One joint's keys; a clip holds tracks only for joints with a humanoid role.
struct ClipTrack {
  int role = 0;  ///< HumanBone index
  std::vector<float> rotationTimes;  ///< seconds, ascending
  std::vector<Quat> rotations;       ///< local rotations
  std::vector<float> positionTimes;
  std::vector<Vec3> positions;       ///< local positions (kept for the hips only)
};

struct AnimationClip {
  std::string name;
  float duration = 0.0f;  ///< seconds
  std::vector<ClipTrack> tracks;

  // Writes the rotations of the tracked roles at `seconds` (clamped to the clip) into rotations[role]
  // and sets their bits in *mask; the hips position goes to *hips when the clip moves it.
  void Sample(float seconds, std::array<Quat, kHumanBoneCount>& rotations, std::uint32_t* mask, Vec3* hips,
              bool* movesHips) const;
};

struct Model {
  std::string file;
  int id = 0;  ///< unique per loaded model in this run: the backends key their buffers by it
  bool skinned = false;
  std::vector<ModelVertex> vertices;
  std::vector<std::uint32_t> indices;  ///< triangles
  std::vector<ModelJoint> joints;
  std::array<int, kHumanBoneCount> roleJoint{};  ///< joint index of each role, -1 when absent
  std::vector<AnimationClip> clips;
  Vec3 boundsMin{0.0f}, boundsMax{0.0f};

  const AnimationClip* FindClip(std::string_view name) const;
  const ModelJoint* JointFor(HumanBone role) const {
    const int j = roleJoint[static_cast<int>(role)];
    return j < 0 ? nullptr : &joints[static_cast<std::size_t>(j)];
  }

  // Loads and caches a model by content path. With roles, every role must have a joint of its name, or
  // the file is refused. nullptr with one error line naming the file and the problem.
  static std::shared_ptr<const Model> Load(const std::string& path, const JointRoles* roles,
                                           std::string* error = nullptr);
  static void ClearCache();
};

// Reads a glTF 2.0 file (.gltf or .glb) at an absolute path; false with the reason in *error.
bool ImportGltf(const std::string& absolutePath, Model& out, std::string* error);
// Matches joints to roles by name; false naming the first role with no joint.
bool MapHumanoidRoles(Model& model, const JointRoles& roles, std::string* error);

}  // namespace peek
