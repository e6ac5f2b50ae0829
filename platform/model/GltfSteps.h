// The steps of reading a parsed glTF document into a Model, each filling one part of it. Joints come
// first: the later steps find a node's joint through `jointOfNode` (-1 for nodes outside the scene).
#pragma once

#include <string>
#include <vector>

#include "platform/model/Model.h"
#include "platform/model/TinyGltf.h"

namespace peek::gltf {

// The scene's node tree as joints, parents first; a root named "ROOT" is added above several top nodes.
bool ReadJoints(const tinygltf::Model& doc, Model& out, std::vector<int>& jointOfNode, std::string* error);
// Every mesh's triangles merged into one list, with the materials' colours and the skins' weights.
bool ReadMeshes(const tinygltf::Model& doc, const std::vector<int>& jointOfNode, Model& out, std::string* error);
// Every animation as a clip with one track per animated joint (tracks name joints until roles are matched).
void ReadClips(const tinygltf::Model& doc, const std::vector<int>& jointOfNode, Model& out);

}  // namespace peek::gltf
