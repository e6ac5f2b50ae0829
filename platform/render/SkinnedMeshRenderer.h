// Skinned meshes: a character's model (glTF with a skin) drawn over the character's humanoid bones, so it
// follows whatever moves them: the animator's clips and poses, and the corrections game code makes after
// them (aim pitch, inverse kinematics). The Animator on the same object supplies the bones and the skeleton.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Types.h"

namespace peek {

struct Model;
class Animator;

class SkinnedMeshRenderer : public Component {
public:
  std::string model;     ///< glTF file with a skin, e.g. "models/soldier.gltf"
  Color tint{1.0f, 1.0f, 1.0f, 1.0f};  ///< multiplies the model's colours (a second scheme without a second file)
  bool castShadows = true;

  static void Describe(TypeBuilder<SkinnedMeshRenderer>& t) {
    t.Field("model", &SkinnedMeshRenderer::model)
        .Field("tint", &SkinnedMeshRenderer::tint)
        .Field("castShadows", &SkinnedMeshRenderer::castShadows);
  }

  // The model, loaded on first use with the animator's skeleton; nullptr when it cannot be used
  // (reported once).
  const Model* Resolved();
  // Resolves the model and sizes the per-joint buffers (done at scene load); the model's joint count, or 0.
  std::size_t Prepare();
  // Appends one skin matrix per joint of the model (joint's world pose times its inverse bind) to out.
  // False when the model or the bones are not there.
  bool AppendSkin(std::vector<Mat4>& out);

private:
  std::string resolvedFor_;
  std::shared_ptr<const Model> model_;
  bool tried_ = false;
  std::vector<Mat4> world_;  // per joint, reused
  std::vector<class Transform*> bones_;  // per joint, this frame
};

}  // namespace peek
