// Content folder access, the project file and the build list.
#include "platform/data/Content.h"

#include <cstdlib>
#include <fstream>

#include "platform/core/Layers.h"
#include "platform/core/World.h"
#include "platform/data/JsonText.h"

namespace peek::Content {

namespace {
// Locates and reads files under one content root and keeps the list of scenes the build file
// names. The root and the list are function-local statics, created on first use and shared by the
// whole process. ReadText does the disk access, ReadJson parses what it returns, and LoadProject
// uses ReadJson for both of its files. Scenes and FindScene have nothing to give until LoadProject
// has succeeded.
std::string& RootSlot() {
  static std::string root = [] {
    // The lambda runs once, on first use, so later changes to the environment have no effect; an
    // empty variable counts as unset.
    if (const char* env = std::getenv("PEEKSHOT_CONTENT"); env && *env) return std::string(env);
    return std::string(PEEKSHOT_SOURCE_DIR) + "/content";
  }();
  return root;
}
std::vector<SceneEntry>& SceneList() {
  static std::vector<SceneEntry> scenes;
  return scenes;
}
}  // namespace

const std::string& Root() { return RootSlot(); }
void SetRoot(std::string root) { RootSlot() = std::move(root); }
std::string PathOf(const std::string& relative) { return Root() + "/" + relative; }

bool ReadText(const std::string& relative, std::string& out, std::string* error) {
  // Content paths stay inside the content folder.
  if (relative.empty() || relative.front() == '/' || relative.find("..") != std::string::npos) {
    if (error) *error = "content path \"" + relative + "\" is not inside the content folder";
    return false;
  }
  const std::string full = PathOf(relative);
  std::ifstream in(full, std::ios::binary);
  if (!in) {
    if (error) *error = full + ": cannot be opened";
    return false;
  }
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  out.clear();
  if (size > 0) {
    out.resize(static_cast<std::size_t>(size));
    in.read(out.data(), size);
    // Keeps only the bytes that arrived, in case the file gave fewer than its measured size.
    out.resize(static_cast<std::size_t>(in.gcount()));
  }
  // A short read sets eof and fail but not bad, so it is not refused here.
  if (in.bad()) {
    if (error) *error = full + ": cannot be read";
    return false;
  }
  return true;
}

bool ReadJson(const std::string& relative, nlohmann::json& out, std::string* error) {
  std::string text;
  if (!ReadText(relative, text, error)) return false;
  std::string problem;
  if (!ParseJsonText(text, out, &problem)) {
    if (error) *error = PathOf(relative) + ": " + problem;
    return false;
  }
  return true;
}

bool LoadProject(std::string* error) {
  // The project file is optional; one that is there but unreadable is refused, not skipped, or the first
  // scene would fail later on a layer name it never learned.
  nlohmann::json project;
  // ReadJson fails alike for an absent and a broken file, so this probe tells the two apart.
  std::ifstream probe(PathOf("project.json"));
  const bool hasProject = static_cast<bool>(probe);
  probe.close();
  if (hasProject && !ReadJson("project.json", project, error)) return false;
  if (hasProject && !project.is_object()) {
    if (error) *error = PathOf("project.json") + ": /: expected an object with \"layers\"";
    return false;
  }
  if (hasProject) {
    auto layers = project.find("layers");
    if (layers != project.end() && layers->is_object()) {
      for (auto it = layers->begin(); it != layers->end(); ++it) {
        char* end = nullptr;
        long index = std::strtol(it.key().c_str(), &end, 10);
        // Accepts "12"; refuses "" (nothing read), "3x" (stops at the x) and "32" (out of range).
        const bool isIndex = end != it.key().c_str() && *end == '\0' && index >= 0 && index <= 31;
        if (!it.value().is_string() || !isIndex || !Layers::Define(static_cast<int>(index), it.value().get<std::string>())) {
          if (error) *error = PathOf("project.json") + ": /layers/" + it.key() + ": not a free layer index 0..31 with a name";
          return false;
        }
      }
    }
  }
  nlohmann::json build;
  if (!ReadJson("build.json", build, error)) return false;
  auto scenes = build.find("scenes");
  if (scenes == build.end() || !scenes->is_array()) {
    if (error) *error = PathOf("build.json") + ": /scenes: expected a list of scenes";
    return false;
  }
  // Filled on the side, so a bad entry leaves the previous scene list and the world's build list
  // as they were.
  std::vector<SceneEntry> list;
  std::vector<std::string> names;
  for (std::size_t i = 0; i < scenes->size(); ++i) {
    const auto& s = (*scenes)[i];
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("file") ||
        !s["file"].is_string()) {
      if (error) *error = PathOf("build.json") + ": /scenes/" + std::to_string(i) + ": expected {\"name\", \"file\"}";
      return false;
    }
    list.push_back({s["name"].get<std::string>(), s["file"].get<std::string>()});
    names.push_back(list.back().name);
  }
  // Both lists keep the file's order, so a build index means the same scene in each. Replacing the
  // list invalidates pointers FindScene gave out earlier.
  SceneList() = std::move(list);
  World::Get().SetBuildList(std::move(names));
  return true;
}

const std::vector<SceneEntry>& Scenes() { return SceneList(); }

const SceneEntry* FindScene(const std::string& name) {
  // With duplicate names the first entry wins.
  for (const auto& s : SceneList())
    if (s.name == name) return &s;
  return nullptr;
}

}  // namespace peek::Content
