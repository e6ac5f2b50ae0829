// The node tree of a glTF scene as the model's joints: rest placements in the game's frame, parents first.
#include <glm/gtx/matrix_decompose.hpp>

#include "platform/model/GltfFrame.h"
#include "platform/model/GltfSteps.h"

namespace peek::gltf {

namespace {

// A node's rest translation and rotation, from its matrix when it has one (scale is not kept).
void RestOf(const tinygltf::Node& node, Vec3& position, Quat& rotation) {
  position = Vec3(0.0f);
  rotation = kIdentity;
  if (node.matrix.size() == 16) {
    Mat4 m;
    for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = static_cast<float>(node.matrix[static_cast<std::size_t>(i)]);
    Vec3 scale, skew;
    Vec4 perspective;
    glm::decompose(m, scale, rotation, position, skew, perspective);
    return;
  }
  if (node.translation.size() == 3)
    position = Vec3(node.translation[0], node.translation[1], node.translation[2]);
  if (node.rotation.size() == 4)
    rotation = Quat(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                    static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2]));
}

// The nodes a scene starts from: the chosen scene's, or every node no other node holds.
std::vector<int> TopNodes(const tinygltf::Model& doc) {
  const int scene = doc.defaultScene >= 0 ? doc.defaultScene : 0;
  if (scene < static_cast<int>(doc.scenes.size())) return doc.scenes[static_cast<std::size_t>(scene)].nodes;
  std::vector<bool> held(doc.nodes.size(), false);
  for (const tinygltf::Node& n : doc.nodes)
    for (int c : n.children)
      if (c >= 0 && c < static_cast<int>(held.size())) held[static_cast<std::size_t>(c)] = true;
  std::vector<int> top;
  for (std::size_t i = 0; i < held.size(); ++i)
    if (!held[i]) top.push_back(static_cast<int>(i));
  return top;
}

int AddJoint(Model& out, std::string name, int parent, const Vec3& position, const Quat& rotation) {
  ModelJoint j;
  j.name = std::move(name);
  j.parent = parent;
  j.restPosition = Mirror(position);
  j.restRotation = Mirror(rotation);
  out.joints.push_back(std::move(j));
  return static_cast<int>(out.joints.size()) - 1;
}

// Depth first, children in the file's order. A node met twice (a cycle or a shared child) is an error, and
// the walk stops once there are more joints than a model may have.
bool Collect(const tinygltf::Model& doc, int node, int parent, Model& out, std::vector<int>& jointOfNode,
             std::string* error) {
  if (node < 0 || node >= static_cast<int>(doc.nodes.size())) {
    if (error) *error = "a node refers to node " + std::to_string(node) + ", which does not exist";
    return false;
  }
  const auto n = static_cast<std::size_t>(node);
  if (jointOfNode[n] >= 0) {
    if (error) *error = "node " + std::to_string(node) + " appears twice in the scene's tree";
    return false;
  }
  if (out.joints.size() >= static_cast<std::size_t>(kMaxModelJoints) + 1) return true;  // refused by the caller
  Vec3 position;
  Quat rotation;
  RestOf(doc.nodes[n], position, rotation);
  const std::string& name = doc.nodes[n].name;
  jointOfNode[n] = AddJoint(out, name.empty() ? "node " + std::to_string(node) : name, parent, position, rotation);
  for (int child : doc.nodes[n].children)
    if (!Collect(doc, child, jointOfNode[n], out, jointOfNode, error)) return false;
  return true;
}

}  // namespace

bool ReadJoints(const tinygltf::Model& doc, Model& out, std::vector<int>& jointOfNode, std::string* error) {
  jointOfNode.assign(doc.nodes.size(), -1);
  const std::vector<int> top = TopNodes(doc);
  const int parent = top.size() > 1 ? AddJoint(out, "ROOT", -1, Vec3(0.0f), kIdentity) : -1;
  for (int node : top)
    if (!Collect(doc, node, parent, out, jointOfNode, error)) return false;
  if (out.joints.empty()) {
    if (error) *error = "no nodes in the scene";
    return false;
  }
  if (out.joints.size() > static_cast<std::size_t>(kMaxModelJoints)) {
    if (error) *error = "more than the " + std::to_string(kMaxModelJoints) + " nodes a model may have";
    return false;
  }
  return true;
}

}  // namespace peek::gltf
