// Scene file loading.
#include "platform/data/SceneFile.h"

#include "platform/data/Content.h"
#include "platform/data/ObjectReader.h"

namespace peek {

bool BuildSceneFile(const std::string& relativePath, ObjectBatch& batch, nlohmann::json& settings,
                    std::string* error) {
  nlohmann::json j;
  if (!Content::ReadJson(relativePath, j, error)) return false;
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
  settings = j.value("settings", nlohmann::json::object());
  if (!settings.is_object()) {
    LoadContext::Scope s(ctx, "settings");
    ctx.Fail("expected an object of per-service settings, got " + JsonKindName(settings));
    if (error) *error = ctx.error;
    return false;
  }
  LoadContext::Scope s(ctx, "objects");
  if (!ReadObjectList(j.value("objects", nlohmann::json::array()), batch, ctx)) {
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
