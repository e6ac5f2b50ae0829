// What a test driving the page may read (never change): whether an object is active, where an interface element
// is on the page, a field's value, a stored whole number, and the running scene, as JSON. The browser test touches the page where a
// player would and reads the outcome through this. Built only for the browser.
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#include <emscripten/html5.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/scenario/StepHelpers.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshBackgroundBuild.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Ui.h"

namespace peek {
namespace {

// An element's centre in page units (top-left origin), as a touch on the page would give it.
std::optional<nlohmann::json> PageCentre(const SceneObject& obj) {
  std::optional<Vec2> centre;
  Ui::ForEachElement([&](const UiElement& e) {
    if (e.object == &obj) centre = (e.corners[0] + e.corners[2]) * 0.5f;
  });
  if (!centre) return std::nullopt;
  double cssW = 0.0, cssH = 0.0;
  emscripten_get_element_css_size("#canvas", &cssW, &cssH);
  const double w = Screen::width() > 0 ? Screen::width() : 1, h = Screen::height() > 0 ? Screen::height() : 1;
  return nlohmann::json::array({centre->x / w * cssW, (h - centre->y) / h * cssH});
}

nlohmann::json Probe(const nlohmann::json& request) {
  nlohmann::json out;
  out["scene"] = World::Get().activeSceneName();
  // Navigation meshes rebuilt in play: by the navigation worker, or in the frame when its reply was late.
  out["navBuiltBeside"] = NavMeshBackgroundBuild::takenBuiltBeside();
  out["navBuiltInFrame"] = NavMeshBackgroundBuild::takenBuiltInFrame();
  if (request.contains("pref") && request["pref"].is_string()) {
    const std::string key = request["pref"].get<std::string>();
    const PreferenceStore& prefs = PreferenceStore::Main();
    out["stored"] = prefs.HasKey(key) ? nlohmann::json(prefs.GetInt(key)) : nlohmann::json(nullptr);
  }
  if (!request.contains("object")) return out;
  std::string message;
  SceneObject* obj = scenario::FindObject(request, &message);
  out["found"] = obj != nullptr;
  if (!obj) return out;
  out["active"] = obj->activeInHierarchy();
  if (auto centre = PageCentre(*obj)) out["centre"] = *centre;
  if (request.contains("component") && request.contains("field")) {
    Component* c = scenario::FindTarget(request, &message);
    const FieldInfo* f = c ? c->typeInfo()->FindField(request["field"].get<std::string>()) : nullptr;
    if (f) out["value"] = f->write(*c);
    else out["error"] = message.empty() ? "no such field" : message;
  }
  return out;
}

}  // namespace
}  // namespace peek

// The reply stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* peekshot_probe(const char* request) {
  static std::string reply;
  nlohmann::json parsed = nlohmann::json::parse(request ? request : "{}", nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) reply = R"({"error":"request is not a JSON object"})";
  else reply = peek::Probe(parsed).dump();
  return reply.c_str();
}
#endif
