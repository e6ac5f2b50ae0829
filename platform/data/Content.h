// The content folder: where scenes, templates and assets live, the project file (layers) and the build list.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace peek::Content {

// Root folder of content/. Defaults to $PEEKSHOT_CONTENT, else the source tree's content/.
const std::string& Root();
void SetRoot(std::string root);
// Full path of a file given relative to the content root.
std::string PathOf(const std::string& relative);
// Reads a file under the content root whole; false with "file: problem" in *error.
bool ReadText(const std::string& relative, std::string& out, std::string* error);
// Reads and parses a JSON file under the content root; false with "file: problem" in *error.
bool ReadJson(const std::string& relative, nlohmann::json& out, std::string* error);

// Loads content/project.json (layers) and content/build.json (scene names by build index) into the world.
bool LoadProject(std::string* error);

struct SceneEntry {
  std::string name;
  std::string file;  ///< relative to the content root
};
const std::vector<SceneEntry>& Scenes();
const SceneEntry* FindScene(const std::string& name);

}  // namespace peek::Content
