// The meshes of a glTF document as one triangle list: strips and fans turned into triangles, normals made
// where a primitive has none, the material's colour in each vertex, and up to four skin weights per vertex.
// Positions stay in each mesh's own space, as skinned meshes are placed by their joints alone.
#include <algorithm>

#include "platform/model/GltfAccessor.h"
#include "platform/model/GltfFrame.h"
#include "platform/model/GltfSteps.h"

namespace peek::gltf {

namespace {

Color MaterialColour(const tinygltf::Model& doc, const tinygltf::Primitive& p) {
  if (p.material < 0 || p.material >= static_cast<int>(doc.materials.size())) return {};
  const std::vector<double>& f = doc.materials[static_cast<std::size_t>(p.material)].pbrMetallicRoughness.baseColorFactor;
  if (f.size() != 4) return {};
  return {static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]), static_cast<float>(f[3])};
}

int Attribute(const tinygltf::Primitive& p, const std::string& name) {
  auto it = p.attributes.find(name);
  return it == p.attributes.end() ? -1 : it->second;
}

// The corners of each triangle, in the file's winding: lists as they are, strips with every second
// triangle turned round so all face the same way, fans around their first corner.
std::vector<std::uint32_t> Triangulate(const std::vector<std::uint32_t>& corners, int mode) {
  std::vector<std::uint32_t> out;
  const std::size_t n = corners.size();
  if (mode == TINYGLTF_MODE_TRIANGLES) out.assign(corners.begin(), corners.begin() + static_cast<std::ptrdiff_t>(n - n % 3));
  for (std::size_t i = 0; mode == TINYGLTF_MODE_TRIANGLE_STRIP && i + 2 < n; ++i) {
    if (i % 2 == 0) out.insert(out.end(), {corners[i], corners[i + 1], corners[i + 2]});
    else out.insert(out.end(), {corners[i + 1], corners[i], corners[i + 2]});
  }
  for (std::size_t i = 1; mode == TINYGLTF_MODE_TRIANGLE_FAN && i + 1 < n; ++i)
    out.insert(out.end(), {corners[0], corners[i], corners[i + 1]});
  return out;
}

// The primitive's corner list: its indices, or its vertices in order when it has none.
std::vector<std::uint32_t> Corners(const tinygltf::Model& doc, const tinygltf::Primitive& p, std::size_t vertices) {
  if (p.indices >= 0) return ReadUints(doc, p.indices);
  std::vector<std::uint32_t> all(vertices);
  for (std::size_t i = 0; i < vertices; ++i) all[i] = static_cast<std::uint32_t>(i);
  return all;
}

// Smooth normals for a primitive that has none: each vertex takes the mean direction of the faces around
// every vertex at its position, so seams that split vertices stay smooth.
std::vector<Vec3> MakeNormals(const std::vector<Vec3>& positions, const std::vector<std::uint32_t>& triangles) {
  std::vector<Vec3> faceSum(positions.size(), Vec3(0.0f));
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const Vec3& a = positions[triangles[t]];
    const Vec3 n = glm::cross(positions[triangles[t + 1]] - a, positions[triangles[t + 2]] - a);
    const float len = glm::length(n);
    for (int c = 0; c < 3 && len > 0.0f; ++c) faceSum[triangles[t + static_cast<std::size_t>(c)]] += n / len;
  }
  std::vector<std::size_t> order(positions.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  auto less = [&](std::size_t a, std::size_t b) {
    const Vec3 &p = positions[a], &q = positions[b];
    return p.x != q.x ? p.x < q.x : p.y != q.y ? p.y < q.y : p.z < q.z;
  };
  std::sort(order.begin(), order.end(), less);
  std::vector<Vec3> normals(positions.size(), Vec3(0.0f, 1.0f, 0.0f));
  for (std::size_t first = 0, last = 0; first < order.size(); first = last) {
    Vec3 sum(0.0f);
    for (last = first; last < order.size() && positions[order[last]] == positions[order[first]]; ++last)
      sum += faceSum[order[last]];
    const float len = glm::length(sum);
    for (std::size_t k = first; k < last && len > 0.0f; ++k) normals[order[k]] = sum / len;
  }
  return normals;
}

std::vector<Vec3> Vectors(const FloatRows& rows, std::size_t count) {
  std::vector<Vec3> out;
  if (rows.width != 3 || rows.count() < count) return out;
  for (std::size_t i = 0; i < count; ++i) out.emplace_back(rows.Row(i)[0], rows.Row(i)[1], rows.Row(i)[2]);
  return out;
}

// The first node of the scene that draws mesh `mesh` with a skin gives the mesh its skin.
int SkinOfMesh(const tinygltf::Model& doc, const std::vector<int>& jointOfNode, int mesh) {
  for (std::size_t n = 0; n < doc.nodes.size(); ++n)
    if (jointOfNode[n] >= 0 && doc.nodes[n].mesh == mesh && doc.nodes[n].skin >= 0 &&
        doc.nodes[n].skin < static_cast<int>(doc.skins.size()))
      return doc.nodes[n].skin;
  return -1;
}

// One joint's pull on a vertex: `joint` is the skin's joint number.
struct Influence {
  std::uint32_t joint = 0;
  float weight = 0.0f;
};

// Keeps the four largest influences (the skin's earlier joint wins a tie) in the vertex's slots.
void KeepStrongest(std::vector<Influence>& influences, const std::vector<int>& skinJoints, ModelVertex& v) {
  std::stable_sort(influences.begin(), influences.end(), [](const Influence& a, const Influence& b) {
    return a.joint < b.joint;
  });
  std::stable_sort(influences.begin(), influences.end(), [](const Influence& a, const Influence& b) {
    return a.weight > b.weight;
  });
  for (std::size_t k = 0; k < 4; ++k) {
    const bool used = k < influences.size();
    v.joints[k] = used ? static_cast<std::uint8_t>(skinJoints[influences[k].joint]) : 0;
    v.weights[k] = used ? influences[k].weight : 0.0f;
  }
}

// The skin's joints as model joints; false naming a joint outside the scene's tree.
bool SkinJoints(const tinygltf::Model& doc, const tinygltf::Skin& skin, const std::vector<int>& jointOfNode,
                std::vector<int>& joints, std::string* error) {
  for (int node : skin.joints) {
    const bool known = node >= 0 && node < static_cast<int>(jointOfNode.size()) && jointOfNode[static_cast<std::size_t>(node)] >= 0;
    if (!known) {
      const bool named = node >= 0 && node < static_cast<int>(doc.nodes.size());
      if (error) *error = "the skin names a joint \"" + (named ? doc.nodes[static_cast<std::size_t>(node)].name : std::to_string(node)) + "\" that is not a node";
      return false;
    }
    joints.push_back(jointOfNode[static_cast<std::size_t>(node)]);
  }
  return true;
}

// The influences of vertex `v` in every JOINTS_n/WEIGHTS_n set of the primitive.
std::vector<std::vector<Influence>> ReadInfluences(const tinygltf::Model& doc, const tinygltf::Primitive& p,
                                                   std::size_t count, std::size_t skinJoints) {
  std::vector<std::vector<Influence>> out(count);
  for (int set = 0;; ++set) {
    const int jointsAt = Attribute(p, "JOINTS_" + std::to_string(set));
    const int weightsAt = Attribute(p, "WEIGHTS_" + std::to_string(set));
    if (jointsAt < 0 || weightsAt < 0) return out;
    int width = 0;
    const std::vector<std::uint32_t> joints = ReadUints(doc, jointsAt, &width);
    const FloatRows weights = ReadFloats(doc, weightsAt);
    if (width != 4 || weights.width != 4 || joints.size() < count * 4 || weights.count() < count) continue;
    for (std::size_t v = 0; v < count; ++v)
      for (std::size_t k = 0; k < 4; ++k) {
        const Influence i{joints[v * 4 + k], weights.Row(v)[k]};
        if (i.weight > 0.0f && i.joint < skinJoints) out[v].push_back(i);
      }
  }
}

void AddInfluences(const tinygltf::Model& doc, const tinygltf::Primitive& p, const std::vector<int>& skinJoints,
                   Model& out, std::size_t base, std::size_t count) {
  std::vector<std::vector<Influence>> influences = ReadInfluences(doc, p, count, skinJoints.size());
  for (std::size_t v = 0; v < count; ++v) KeepStrongest(influences[v], skinJoints, out.vertices[base + v]);
}

void BindSkin(const tinygltf::Model& doc, const tinygltf::Skin& skin, const std::vector<int>& skinJoints, Model& out) {
  const FloatRows binds = ReadFloats(doc, skin.inverseBindMatrices);
  for (std::size_t i = 0; i < skinJoints.size(); ++i) {
    Mat4 m(1.0f);
    if (binds.width == 16 && i < binds.count())
      for (int e = 0; e < 16; ++e) m[e / 4][e % 4] = binds.Row(i)[e];
    out.joints[static_cast<std::size_t>(skinJoints[i])].inverseBind = Mirror(m);
  }
  out.skinned = true;
}

void AddVertices(const std::vector<Vec3>& positions, const std::vector<Vec3>& normals, const FloatRows& colours,
                 const Color& colour, Model& out) {
  for (std::size_t i = 0; i < positions.size(); ++i) {
    ModelVertex v;
    v.position = Mirror(positions[i]);
    v.normal = Mirror(normals[i]);
    v.color = colour;
    if ((colours.width == 3 || colours.width == 4) && i < colours.count()) {
      const float* c = colours.Row(i);
      v.color = {colour.r * c[0], colour.g * c[1], colour.b * c[2], colour.a * (colours.width == 4 ? c[3] : 1.0f)};
    }
    out.vertices.push_back(v);
  }
}

// Mirroring turns the winding around: two corners swap to keep faces counter-clockwise outside.
bool AddTriangles(const std::vector<std::uint32_t>& triangles, std::size_t base, std::size_t count, Model& out,
                  std::string* error) {
  for (std::uint32_t corner : triangles)
    if (corner >= count) {
      if (error) *error = "a triangle refers to vertex " + std::to_string(corner) + " of " + std::to_string(count);
      return false;
    }
  const auto b = static_cast<std::uint32_t>(base);
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3)
    out.indices.insert(out.indices.end(), {b + triangles[t], b + triangles[t + 2], b + triangles[t + 1]});
  return true;
}

bool IsSurface(int mode) {
  return mode == TINYGLTF_MODE_TRIANGLES || mode == TINYGLTF_MODE_TRIANGLE_STRIP || mode == TINYGLTF_MODE_TRIANGLE_FAN;
}

bool AddPrimitive(const tinygltf::Model& doc, const tinygltf::Primitive& p, const std::vector<int>* skinJoints,
                  Model& out, std::string* error) {
  const FloatRows positionRows = ReadFloats(doc, Attribute(p, "POSITION"));
  const std::vector<Vec3> positions = Vectors(positionRows, positionRows.count());
  if (!IsSurface(p.mode) || positions.empty()) return true;  // points and lines draw nothing here
  const std::vector<std::uint32_t> triangles = Triangulate(Corners(doc, p, positions.size()), p.mode);
  std::vector<Vec3> normals = Vectors(ReadFloats(doc, Attribute(p, "NORMAL")), positions.size());
  const std::size_t base = out.vertices.size();
  if (!AddTriangles(triangles, base, positions.size(), out, error)) return false;
  if (normals.empty()) normals = MakeNormals(positions, triangles);
  AddVertices(positions, normals, ReadFloats(doc, Attribute(p, "COLOR_0")), MaterialColour(doc, p), out);
  if (skinJoints) AddInfluences(doc, p, *skinJoints, out, base, positions.size());
  return true;
}

bool AddMesh(const tinygltf::Model& doc, int mesh, const std::vector<int>& jointOfNode, Model& out, std::string* error) {
  const int skin = SkinOfMesh(doc, jointOfNode, mesh);
  std::vector<int> skinJoints;
  if (skin >= 0) {
    if (!SkinJoints(doc, doc.skins[static_cast<std::size_t>(skin)], jointOfNode, skinJoints, error)) return false;
    BindSkin(doc, doc.skins[static_cast<std::size_t>(skin)], skinJoints, out);
  }
  for (const tinygltf::Primitive& p : doc.meshes[static_cast<std::size_t>(mesh)].primitives)
    if (!AddPrimitive(doc, p, skin >= 0 ? &skinJoints : nullptr, out, error)) return false;
  return true;
}

// Weights sum to one; a vertex of a skinned mesh that no joint moves stays on the top joint.
void NormaliseWeights(Model& out) {
  for (ModelVertex& v : out.vertices) {
    float sum = v.weights[0] + v.weights[1] + v.weights[2] + v.weights[3];
    if (sum <= 0.0f) {
      v.weights[0] = 1.0f;
      v.joints[0] = 0;
      sum = 1.0f;
    }
    for (float& w : v.weights) w /= sum;
  }
}

void MeasureBounds(Model& out) {
  if (out.vertices.empty()) return;
  out.boundsMin = out.boundsMax = out.vertices.front().position;
  for (const ModelVertex& v : out.vertices) {
    out.boundsMin = glm::min(out.boundsMin, v.position);
    out.boundsMax = glm::max(out.boundsMax, v.position);
  }
}

}  // namespace

bool ReadMeshes(const tinygltf::Model& doc, const std::vector<int>& jointOfNode, Model& out, std::string* error) {
  for (std::size_t m = 0; m < doc.meshes.size(); ++m)
    if (!AddMesh(doc, static_cast<int>(m), jointOfNode, out, error)) return false;
  if (out.indices.empty()) {
    if (error) *error = "no triangles";
    return false;
  }
  NormaliseWeights(out);
  MeasureBounds(out);
  return true;
}

}  // namespace peek::gltf
