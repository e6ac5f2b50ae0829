// Reading a glTF 2.0 file (.gltf with its buffers, or .glb) into a Model: parsing, then the node tree,
// the meshes and the clips, each in its own step (GltfNodes.cpp, GltfMeshes.cpp, GltfClips.cpp).
#include <filesystem>

#include "platform/model/GltfSteps.h"

namespace peek {

namespace {

// Images are not used by models: they are accepted and left undecoded.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
  return true;
}

// The parser's first message, on one line.
std::string FirstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line.empty() ? "not a readable glTF file" : line;
}

bool Parse(const std::string& path, tinygltf::Model& doc, std::string* error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    if (error) *error = "no such file";
    return false;
  }
  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(SkipImage, nullptr);
  std::string err, warn;
  const bool binary = std::filesystem::path(path).extension() == ".glb";
  const bool ok = binary ? loader.LoadBinaryFromFile(&doc, &err, &warn, path) : loader.LoadASCIIFromFile(&doc, &err, &warn, path);
  if (!ok && error) *error = FirstLine(err);
  return ok;
}

}  // namespace

bool ImportGltf(const std::string& absolutePath, Model& out, std::string* error) {
  tinygltf::Model doc;
  std::vector<int> jointOfNode;
  if (!Parse(absolutePath, doc, error)) return false;
  if (!gltf::ReadJoints(doc, out, jointOfNode, error)) return false;
  if (!gltf::ReadMeshes(doc, jointOfNode, out, error)) return false;
  gltf::ReadClips(doc, jointOfNode, out);
  return true;
}

}  // namespace peek
