// What the immediate-mode interface pass drew in the latest frame: pictures by name, labels by text.
#include <cmath>
#include <cstdint>

#include "app/scenario/StateConditions.h"
#include "app/scenario/StepHelpers.h"
#include "app/scenario/ValueMatch.h"
#include "platform/ui/Gui.h"

namespace peek::scenario {

using nlohmann::json;

// Counts the latest frame's drawings with exactly this name and, if "rect" is given, at that
// place, then tests the count.
bool DrawnCondition(const json& step, bool* holds, std::string* message) {
  std::string name;
  if (!RequireString(step, "drawn", name, message)) return false;
  float want[4] = {0, 0, 0, 0};
  const bool byRect = step.contains("rect");
  if (byRect) {
    const json& r = step["rect"];
    if (!r.is_array() || r.size() != 4) return Malformed(message, "\"rect\" must be [x, y, width, height]");
    for (std::size_t i = 0; i < 4; ++i) {
      if (!r[i].is_number()) return Malformed(message, "\"rect\" must be [x, y, width, height]");
      want[i] = r[i].get<float>();
    }
  }
  double tolerance = 0.0;
  // Allowed difference for x, y, width and height, each on its own.
  if (!ReadTolerance(step, 0.5, &tolerance, message)) return false;

  long long seen = 0;
  std::string seenRects;
  for (const Gui::Drawn& d : Gui::DrawnLastFrame()) {
    if (d.name != name) continue;
    const float got[4] = {d.rect.x, d.rect.y, d.rect.width, d.rect.height};
    // Collected before the rectangle test, so a failure message also shows where the name was
    // drawn when it was in the wrong place.
    seenRects += (seenRects.empty() ? "" : ", ") + json(std::vector<float>(got, got + 4)).dump();
    bool inside = true;
    // Without "rect" the loop does not run and `inside` stays true, so each drawing with the name
    // counts.
    for (int i = 0; i < 4 && byRect; ++i) inside = inside && std::fabs(got[i] - want[i]) <= tolerance;
    if (inside) ++seen;
  }
  const std::string what = "\"" + name + "\"" + (byRect ? " at " + step["rect"].dump() : std::string());
  // With "rect", "absent": true only requires that nothing of this name was drawn there; it may
  // have been drawn elsewhere. "absent" takes precedence over "count".
  if (step.contains("absent")) {
    if (!step["absent"].is_boolean()) return Malformed(message, "\"absent\" must be true or false");
    *holds = (seen == 0) == step["absent"].get<bool>();
  } else if (step.contains("count")) {
    long long n = 0;
    if (!RequireCount(step, "count", INT32_MAX, n, message)) return false;
    *holds = seen == n;
  } else {
    *holds = seen > 0;
  }
  if (!*holds)
    *message = what + " was drawn " + std::to_string(seen) + " times in the last frame" +
               (seenRects.empty() ? std::string() : "; drawn at " + seenRects);
  return true;
}

}  // namespace peek::scenario
