// Reading the navigation build settings of a scene.
#include "platform/nav/NavMeshBuildSettings.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace peek {

namespace {
void ReadRange(const nlohmann::json& j, const char* key, float lo, float hi, float& out) {
  auto it = j.find(key);
  // A missing or null key keeps the default without a log line.
  if (it == j.end() || it->is_null()) return;
  // The type is tested first because get<float>() throws on a string or object. Negating the
  // in-range test also rejects NaN, which fails both comparisons.
  if (!it->is_number() || !(it->get<float>() >= lo && it->get<float>() <= hi)) {
    Log::Error(std::string("scene settings: navigation.") + key + " must be a number in [" + std::to_string(lo) +
               ", " + std::to_string(hi) + "], using " + std::to_string(out));
    return;
  }
  out = it->get<float>();
}
}  // namespace

NavMeshBuildSettings NavMeshBuildSettings::FromJson(const nlohmann::json& j) {
  NavMeshBuildSettings s;
  if (j.is_null()) return s;
  if (!j.is_object()) {
    Log::Error("scene settings: navigation must be an object, using defaults");
    return s;
  }
  ReadRange(j, "agentRadius", 0.05f, 10.0f, s.agentRadius);
  ReadRange(j, "agentHeight", 0.1f, 20.0f, s.agentHeight);
  ReadRange(j, "agentClimb", 0.0f, 10.0f, s.agentClimb);
  ReadRange(j, "agentSlope", 0.0f, 89.0f, s.agentSlope);
  ReadRange(j, "cellSize", 0.05f, 2.0f, s.cellSize);
  ReadRange(j, "cellHeight", 0.02f, 1.0f, s.cellHeight);
  // The builder divides this by the squared cell size and casts to int; at the limits, 1e6 /
  // 0.0025 is 4e8, which still fits.
  ReadRange(j, "minRegionArea", 0.0f, 1e6f, s.minRegionArea);
  ReadRange(j, "maxEdgeLength", 0.0f, 1e6f, s.maxEdgeLength);
  return s;
}

}  // namespace peek
