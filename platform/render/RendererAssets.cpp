// Resolving the files mesh renderers name (static models, textures) and computing a skinned mesh's
// joint matrices from the character's bones.
#include "platform/anim/Animator.h"
#include "platform/anim/HumanSkeleton.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/model/Model.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Pictures.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace peek {

namespace {
Mat4 Compose(const Vec3& position, const Quat& rotation) {
  Mat4 m = glm::mat4_cast(rotation);
  m[3] = Vec4(position, 1.0f);
  return m;
}

Mat4 LocalMatrix(const Transform& t) {
  Mat4 m = glm::mat4_cast(t.localRotation());
  const Vec3 s = t.localScale();
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = Vec4(t.localPosition(), 1.0f);
  return m;
}
}  // namespace

const Model* MeshRenderer::ResolvedModel() {
  if (model.empty()) return nullptr;
  if (!modelTried_ || modelFor_ != model) {
    modelTried_ = true;
    modelFor_ = model;
    model_ = Model::Load(model, nullptr);  // reports a bad file itself, once: failures are not retried
  }
  return model_.get();
}

int MeshRenderer::ResolvedTexture() {
  if (texture.empty()) return -1;
  if (!textureTried_ || textureFor_ != texture) {
    textureTried_ = true;
    textureFor_ = texture;
    texture_ = Pictures::Find(texture);
  }
  return texture_;
}

const Model* SkinnedMeshRenderer::Resolved() {
  if (tried_ && resolvedFor_ == model) return model_.get();
  tried_ = true;
  resolvedFor_ = model;
  model_.reset();
  Animator* anim = GetComponent<Animator>();
  if (!anim || anim->skeleton.empty()) {
    Log::Error(owner().name + ": a skinned mesh needs an Animator with a skeleton on the same object");
    return nullptr;
  }
  auto skeleton = HumanSkeleton::Load(anim->skeleton);
  if (skeleton) model_ = Model::Load(model, &skeleton->roles);
  return model_.get();
}

std::size_t SkinnedMeshRenderer::Prepare() {
  const Model* m = Resolved();
  if (!m) return 0;
  world_.resize(m->joints.size());
  bones_.reserve(m->joints.size());
  return m->joints.size();
}

bool SkinnedMeshRenderer::AppendSkin(std::vector<Mat4>& out) {
  const Model* m = Resolved();
  Animator* anim = m ? GetComponent<Animator>() : nullptr;
  if (!anim) return false;
  const std::size_t n = m->joints.size();
  world_.resize(n);
  const Mat4 root = transform().localToWorldMatrix();
  bones_.assign(n, nullptr);
  for (std::size_t j = 0; j < n; ++j) {
    const ModelJoint& joint = m->joints[j];
    Transform* bone = joint.role >= 0 ? anim->GetBoneTransform(static_cast<HumanBone>(joint.role)) : nullptr;
    bones_[j] = bone;
    if (bone) {
      // Down the chain from the parent joint's bone when the bones nest as the joints do (the usual case):
      // one matrix product per joint instead of a walk up to the root.
      Transform* parentBone = joint.parent >= 0 ? bones_[static_cast<std::size_t>(joint.parent)] : nullptr;
      world_[j] = parentBone && bone->parent() == parentBone
                      ? world_[static_cast<std::size_t>(joint.parent)] * LocalMatrix(*bone)
                      : bone->localToWorldMatrix();
    } else {
      // Joints without a humanoid role (or whose bone is gone) keep their rest place under their parent.
      const Mat4 parent = joint.parent >= 0 ? world_[static_cast<std::size_t>(joint.parent)] : root;
      world_[j] = parent * Compose(joint.restPosition, joint.restRotation);
    }
    out.push_back(world_[j] * joint.inverseBind);
  }
  return true;
}

}  // namespace peek
