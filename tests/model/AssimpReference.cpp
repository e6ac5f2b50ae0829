// The game's former glTF reader, over assimp, kept while assimp is installed so that the importer test can
// read every model through both and compare them in one run.
#if __has_include(<assimp/Importer.hpp>)
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <functional>
#include <map>

#include <glm/gtc/type_ptr.hpp>

#include "platform/model/Model.h"

namespace peek {

namespace {
namespace assimp_reference {

// glTF's asset right is -X, the game's is +X: mirror across X, which is conjugation by diag(-1, 1, 1).
Vec3 Mirror(const aiVector3D& v) { return {-v.x, v.y, v.z}; }
Quat Mirror(const aiQuaternion& q) { return Quat(q.w, q.x, -q.y, -q.z); }
Mat4 Mirror(const aiMatrix4x4& m) {
  Mat4 g = glm::transpose(glm::make_mat4(&m.a1));  // assimp stores rows
  const Mat4 s = glm::scale(Mat4(1.0f), Vec3(-1.0f, 1.0f, 1.0f));
  return s * g * s;
}

Color BaseColour(const aiMaterial* m) {
  aiColor4D c(1.0f, 1.0f, 1.0f, 1.0f);
  if (m && m->Get(AI_MATKEY_BASE_COLOR, c) != AI_SUCCESS) m->Get(AI_MATKEY_COLOR_DIFFUSE, c);
  return {c.r, c.g, c.b, c.a};
}

void CollectJoints(const aiNode* node, int parent, Model& out, std::map<std::string, int, std::less<>>& byName) {
  ModelJoint j;
  j.name = node->mName.C_Str();
  j.parent = parent;
  aiVector3D scale, position;
  aiQuaternion rotation;
  node->mTransformation.Decompose(scale, rotation, position);
  j.restPosition = Mirror(position);
  j.restRotation = Mirror(rotation);
  const int index = static_cast<int>(out.joints.size());
  out.joints.push_back(std::move(j));
  byName.emplace(out.joints.back().name, index);
  for (unsigned c = 0; c < node->mNumChildren; ++c) CollectJoints(node->mChildren[c], index, out, byName);
}

// Adds one bone weight to a vertex, keeping the four largest.
void AddWeight(ModelVertex& v, int joint, float weight) {
  int slot = 0;
  for (int i = 1; i < 4; ++i)
    if (v.weights[i] < v.weights[slot]) slot = i;
  if (weight <= v.weights[slot]) return;
  v.joints[slot] = static_cast<std::uint8_t>(joint);
  v.weights[slot] = weight;
}

}  // namespace assimp_reference
}  // namespace

using namespace assimp_reference;

bool ImportGltfWithAssimp(const std::string& absolutePath, Model& out, std::string* error) {
  Assimp::Importer importer;
  const aiScene* scene = importer.ReadFile(
      absolutePath, aiProcess_Triangulate | aiProcess_LimitBoneWeights | aiProcess_GenSmoothNormals);
  if (!scene || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) || !scene->mRootNode) {
    if (error) *error = importer.GetErrorString()[0] ? importer.GetErrorString() : "not a readable model";
    return false;
  }

  // Step 1. The node tree as joints (parents first). Assimp adds a root above several top nodes.
  std::map<std::string, int, std::less<>> byName;
  CollectJoints(scene->mRootNode, -1, out, byName);
  if (out.joints.size() > static_cast<std::size_t>(kMaxModelJoints)) {
    if (error) *error = std::to_string(out.joints.size()) + " nodes, more than the " + std::to_string(kMaxModelJoints) + " a model may have";
    return false;
  }

  // Step 2. Meshes merged into one list, in model space; skinned ones carry their weights.
  bool first = true;
  for (unsigned mi = 0; mi < scene->mNumMeshes; ++mi) {
    const aiMesh* mesh = scene->mMeshes[mi];
    if (!(mesh->mPrimitiveTypes & aiPrimitiveType_TRIANGLE)) continue;
    const Color colour = BaseColour(scene->mMaterials[mesh->mMaterialIndex]);
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
      ModelVertex mv;
      mv.position = Mirror(mesh->mVertices[v]);
      if (mesh->HasNormals()) mv.normal = Mirror(mesh->mNormals[v]);
      mv.color = colour;
      if (mesh->HasVertexColors(0)) {
        const aiColor4D& c = mesh->mColors[0][v];
        mv.color = {colour.r * c.r, colour.g * c.g, colour.b * c.b, colour.a * c.a};
      }
      if (mesh->HasBones()) mv.weights[0] = 0.0f;
      out.vertices.push_back(mv);
      if (first) out.boundsMin = out.boundsMax = mv.position;
      out.boundsMin = glm::min(out.boundsMin, mv.position);
      out.boundsMax = glm::max(out.boundsMax, mv.position);
      first = false;
    }
    for (unsigned b = 0; b < mesh->mNumBones; ++b) {
      const aiBone* bone = mesh->mBones[b];
      auto it = byName.find(std::string_view(bone->mName.C_Str()));
      if (it == byName.end()) {
        if (error) *error = std::string("the skin names a joint \"") + bone->mName.C_Str() + "\" that is not a node";
        return false;
      }
      out.skinned = true;
      out.joints[static_cast<std::size_t>(it->second)].inverseBind = Mirror(bone->mOffsetMatrix);
      for (unsigned w = 0; w < bone->mNumWeights; ++w) {
        const aiVertexWeight& vw = bone->mWeights[w];
        if (vw.mVertexId < mesh->mNumVertices) AddWeight(out.vertices[base + vw.mVertexId], it->second, vw.mWeight);
      }
    }
    // Mirroring turns the winding around: swap two corners to keep faces counter-clockwise outside.
    for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
      const aiFace& face = mesh->mFaces[f];
      if (face.mNumIndices != 3) continue;
      out.indices.insert(out.indices.end(), {base + face.mIndices[0], base + face.mIndices[2], base + face.mIndices[1]});
    }
  }
  if (out.indices.empty()) {
    if (error) *error = "no triangles";
    return false;
  }
  for (ModelVertex& v : out.vertices) {
    float sum = v.weights[0] + v.weights[1] + v.weights[2] + v.weights[3];
    if (sum <= 0.0f) {  // an unweighted vertex of a skinned model stays on the top joint
      v.weights[0] = 1.0f;
      v.joints[0] = 0;
      sum = 1.0f;
    }
    for (float& w : v.weights) w /= sum;
  }

  // Step 3. Animations: key times in seconds, one track per animated node (roles are matched later).
  for (unsigned ai = 0; ai < scene->mNumAnimations; ++ai) {
    const aiAnimation* anim = scene->mAnimations[ai];
    const double tps = anim->mTicksPerSecond > 0.0 ? anim->mTicksPerSecond : 1.0;
    AnimationClip clip;
    clip.name = anim->mName.C_Str();
    if (clip.name.empty()) clip.name = "clip " + std::to_string(ai);
    clip.duration = static_cast<float>(anim->mDuration / tps);
    for (unsigned c = 0; c < anim->mNumChannels; ++c) {
      const aiNodeAnim* ch = anim->mChannels[c];
      auto it = byName.find(std::string_view(ch->mNodeName.C_Str()));
      if (it == byName.end()) continue;
      ClipTrack track;
      track.role = -1 - it->second;  // a joint index until the roles are mapped
      for (unsigned k = 0; k < ch->mNumRotationKeys; ++k) {
        track.rotationTimes.push_back(static_cast<float>(ch->mRotationKeys[k].mTime / tps));
        track.rotations.push_back(Mirror(ch->mRotationKeys[k].mValue));
      }
      for (unsigned k = 0; k < ch->mNumPositionKeys; ++k) {
        track.positionTimes.push_back(static_cast<float>(ch->mPositionKeys[k].mTime / tps));
        track.positions.push_back(Mirror(ch->mPositionKeys[k].mValue));
      }
      for (float t : track.rotationTimes) clip.duration = std::max(clip.duration, t);
      for (float t : track.positionTimes) clip.duration = std::max(clip.duration, t);
      clip.tracks.push_back(std::move(track));
    }
    out.clips.push_back(std::move(clip));
  }
  return true;
}

}  // namespace peek
#endif
