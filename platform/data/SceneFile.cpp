// Scene file loading. The parsed document of the last scenes read is kept with the text it came from: a
// reload of an unchanged file (Next, Replay) reads the file again but skips the parse, which is most of a
// level's load.
#include "platform/data/SceneFile.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/data/Content.h"
#include "platform/data/JsonText.h"
#include "platform/data/ObjectReader.h"

namespace peek {

namespace {
struct ParsedScene {
  std::string path;  // full path: the content root may change
  std::string text;
  nlohmann::json document;
};
constexpr std::size_t kKeptScenes = 2;  // the menu and a level

// The document of the file's current text, parsed now unless that text was parsed before.
const nlohmann::json* SceneDocument(const std::string& relativePath, std::string* error) {
  static std::vector<std::unique_ptr<ParsedScene>> kept;  // the most recently used last
  std::string text;
  if (!Content::ReadText(relativePath, text, error)) return nullptr;
  const std::string path = Content::PathOf(relativePath);
  auto it = std::find_if(kept.begin(), kept.end(), [&](const auto& p) { return p->path == path; });
  if (it != kept.end() && (*it)->text == text) {
    std::rotate(it, it + 1, kept.end());
    return &kept.back()->document;
  }
  if (it != kept.end()) kept.erase(it);
  auto parsed = std::make_unique<ParsedScene>();
  std::string problem;
  if (!ParseJsonText(text, parsed->document, &problem)) {
    if (error) *error = path + ": " + problem;
    return nullptr;
  }
  parsed->path = path;
  parsed->text = std::move(text);
  if (kept.size() >= kKeptScenes) kept.erase(kept.begin());
  kept.push_back(std::move(parsed));
  return &kept.back()->document;
}
}  // namespace

bool BuildSceneFile(const std::string& relativePath, ObjectBatch& batch, nlohmann::json& settings,
                    std::string* error) {
  const nlohmann::json* document = SceneDocument(relativePath, error);
  if (!document) return false;
  const nlohmann::json& j = *document;
  LoadContext ctx;
  ctx.file = Content::PathOf(relativePath);
  if (!j.is_object()) {
    ctx.Fail("expected a scene object {\"settings\", \"objects\"}");
    if (error) *error = ctx.error;
    return false;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() != "settings" && it.key() != "objects" && it.key() != "comment") {
      LoadContext::Scope s(ctx, it.key());
      ctx.Fail("unknown scene key \"" + it.key() + "\"");
      if (error) *error = ctx.error;
      return false;
    }
  }
  auto found = j.find("settings");
  settings = found != j.end() ? *found : nlohmann::json::object();
  if (!settings.is_object()) {
    LoadContext::Scope s(ctx, "settings");
    ctx.Fail("expected an object of per-service settings, got " + JsonKindName(settings));
    if (error) *error = ctx.error;
    return false;
  }
  LoadContext::Scope s(ctx, "objects");
  static const nlohmann::json kNoObjects = nlohmann::json::array();
  auto objects = j.find("objects");
  if (!ReadObjectList(objects != j.end() ? *objects : kNoObjects, batch, ctx)) {
    if (error) *error = ctx.error;
    batch.objects.clear();
    return false;
  }
  return true;
}

bool BuildScene(const std::string& sceneName, ObjectBatch& batch, nlohmann::json& settings, std::string* error) {
  const Content::SceneEntry* entry = Content::FindScene(sceneName);
  if (!entry) {
    if (error) *error = "scene \"" + sceneName + "\" does not exist";
    return false;
  }
  return BuildSceneFile(entry->file, batch, settings, error);
}

void InstallSceneBuilder(World& world) { world.SetSceneBuilder(&BuildScene); }

}  // namespace peek
