// Loading of skeleton descriptions and building of bone hierarchies.
#include "platform/anim/HumanSkeleton.h"

#include <map>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/data/Content.h"

namespace peek {

// Returns a pointer into the bones vector, so it holds only while the skeleton lives and its list
// does not change.
const HumanSkeleton::Bone* HumanSkeleton::Find(HumanBone role) const {
  for (const Bone& b : bones)
    if (b.role == role) return &b;
  return nullptr;
}

namespace {

std::map<std::string, std::shared_ptr<const HumanSkeleton>, std::less<>>& SkeletonCache() {
  static std::map<std::string, std::shared_ptr<const HumanSkeleton>, std::less<>> cache;
  return cache;
}

// Appends bones in file order, which BuildHumanoidBones depends on. Returns false at the first
// problem with the reason in ctx, and out may then hold the bones read before it.
bool ParseSkeleton(const nlohmann::json& j, HumanSkeleton& out, LoadContext& ctx) {
  auto it = j.find("bones");
  if (!j.is_object() || it == j.end() || !it->is_array()) return ctx.Fail("expected {\"bones\": [...]}");
  LoadContext::Scope bonesScope(ctx, "bones");
  for (std::size_t i = 0; i < it->size(); ++i) {
    LoadContext::Scope s(ctx, std::to_string(i));
    const nlohmann::json& b = (*it)[i];
    HumanSkeleton::Bone bone;
    // Both keys must be known to exist before they are read below, because operator[] on a const
    // JSON object does not tolerate a missing key.
    if (!b.is_object() || !b.contains("role") || !b.contains("path")) return ctx.Fail("a bone needs \"role\" and \"path\"");
    {
      LoadContext::Scope r(ctx, "role");
      if (!FieldCodec<HumanBone>::Read(b["role"], bone.role, ctx)) return false;
    }
    {
      LoadContext::Scope p(ctx, "path");
      if (!FieldCodec<std::string>::Read(b["path"], bone.path, ctx)) return false;
      if (bone.path.empty()) return ctx.Fail("empty path");
    }
    if (b.contains("position")) {
      LoadContext::Scope p(ctx, "position");
      if (!FieldCodec<Vec3>::Read(b["position"], bone.position, ctx)) return false;
    }
    if (b.contains("rotation")) {
      LoadContext::Scope p(ctx, "rotation");
      if (!FieldCodec<Quat>::Read(b["rotation"], bone.rotation, ctx)) return false;
    }
    // Looks only at bones already stored, so the current one cannot match itself. Unique roles
    // make the first hit in Find the only one.
    if (out.Find(bone.role)) return ctx.Fail(std::string("role \"") + HumanBoneName(bone.role) + "\" given twice");
    out.bones.push_back(std::move(bone));
  }
  return true;
}

// A model's joint is matched to a bone by the last name of the bone's path ("Hips/Spine" -> "Spine").
JointRoles JointRolesOf(const HumanSkeleton& skeleton) {
  JointRoles roles;
  roles.file = skeleton.file;
  for (const HumanSkeleton::Bone& b : skeleton.bones) {
    // For "Hips/Spine/Chest" the last slash is at index 10 and the joint name is the text from 11,
    // "Chest". A path without a slash is used whole.
    const auto slash = b.path.rfind('/');
    roles.joints.emplace_back(b.role, slash == std::string::npos ? b.path : b.path.substr(slash + 1));
  }
  return roles;
}

}  // namespace

std::shared_ptr<const HumanSkeleton> HumanSkeleton::Load(const std::string& path, std::string* error) {
  auto& cache = SkeletonCache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  nlohmann::json j;
  std::string err;
  if (!Content::ReadJson(path, j, &err)) {
    Log::Error(err);
    if (error) *error = err;
    return nullptr;
  }
  auto skeleton = std::make_shared<HumanSkeleton>();
  skeleton->file = path;
  LoadContext ctx;
  ctx.file = path;
  if (!ParseSkeleton(j, *skeleton, ctx)) {
    Log::Error(ctx.error);
    if (error) *error = ctx.error;
    return nullptr;
  }
  // Derived before the skeleton is cached, since from then on it is shared as const.
  skeleton->roles = JointRolesOf(*skeleton);
  cache[path] = skeleton;
  return skeleton;
}

void HumanSkeleton::ClearCache() { SkeletonCache().clear(); }

// Creates the bones that are missing below the character, so a second run adds nothing for bones
// that are already there.
void BuildHumanoidBones(SceneObject& character, const HumanSkeleton& skeleton) {
  Transform& root = character.transform();
  for (const HumanSkeleton::Bone& bone : skeleton.bones) {
    // An object already at this path is kept with its own position and rotation.
    if (root.Find(bone.path)) continue;
    const auto slash = bone.path.rfind('/');
    Transform* parent = &root;
    if (slash != std::string::npos) {
      // For "Hips/Spine" this looks up "Hips", which must already exist, either in the scene or
      // from an earlier turn of this loop. Hence parents have to be listed before their children.
      parent = root.Find(std::string_view(bone.path).substr(0, slash));
      if (!parent) {
        Log::Error(skeleton.file + ": bone \"" + bone.path + "\" is listed before its parent");
        // Only this bone is skipped. Bones listed below it then find no parent either, and each
        // logs its own error.
        continue;
      }
    }
    std::string name = slash == std::string::npos ? bone.path : bone.path.substr(slash + 1);
    SceneObject* obj = World::Get().CreateObject(std::move(name), &parent->owner());
    obj->layer = character.layer;
    // The description's position and rotation are relative to the parent bone, so they are set as
    // local values after the object has been created under it.
    obj->transform().SetLocalPosition(bone.position);
    obj->transform().SetLocalRotation(bone.rotation);
  }
}

}  // namespace peek
