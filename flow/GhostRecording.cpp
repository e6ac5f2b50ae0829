// Ghost poses: lookup with blending, and the JSON form of a recording.
#include "flow/GhostRecording.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/math/Scalar.h"

using nlohmann::json;

// Looks up blended poses in a recording and converts it to and from JSON text. Both directions
// share one layout, with each pose stored as seven values in a fixed order, so writer and reader
// have to change together. Reading checks everything before handing over a result, including the
// time order that the lookup's binary search depends on. An empty recording yields a default pose.
GhostPose GhostRecording::PoseAt(float time) const {
  if (poses.empty()) return {};
  if (time <= poses.front().time) return poses.front();
  if (time >= poses.back().time) return poses.back();
  auto after = std::upper_bound(poses.begin(), poses.end(), time,
                                [](float t, const GhostPose& p) { return t < p.time; });
  // The returns above leave a finite time after the first sample and before the last, so both
  // neighbours exist. upper_bound finds the first strictly later sample; among equal times the
  // last one becomes a. Samples at 1.0 and 1.2 with time 1.05 give k = 0.25.
  const GhostPose& b = *after;
  const GhostPose& a = *(after - 1);
  const float span = b.time - a.time;
  const float k = span > 0.0f ? (time - a.time) / span : 0.0f;
  GhostPose out = a;
  out.time = time;
  out.position = a.position + (b.position - a.position) * k;
  out.yaw = peek::LerpAngle(a.yaw, b.yaw, k);
  return out;
}

std::string GhostRecording::ToJson() const {
  json samples = json::array();
  // ReadPose takes these values by position. aim goes out as 1 or 0 because the reader demands an
  // integer there and would reject a JSON boolean.
  for (const GhostPose& p : poses)
    samples.push_back({p.time, p.position.x, p.position.y, p.position.z, p.yaw, p.aim ? 1 : 0, p.state});
  json doc = {{"version", kVersion}, {"runTime", runTime}, {"poses", std::move(samples)}};
  return doc.dump();
}

namespace {

bool Fail(std::string* error, const std::string& what) {
  if (error) *error = what;
  return false;
}

// A number that a float holds without becoming infinite (1e39 would read back as "inf s").
bool FloatNumber(const json& v) {
  return v.is_number() && std::fabs(v.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max());
}

bool ReadPose(const json& s, GhostPose& p) {
  if (!s.is_array() || s.size() != 7) return false;
  for (std::size_t i = 0; i < 5; ++i)
    if (!FloatNumber(s[i])) return false;
  if (!s[5].is_number_integer() || !s[6].is_number_integer()) return false;
  p.time = s[0].get<float>();
  p.position = {s[1].get<float>(), s[2].get<float>(), s[3].get<float>()};
  p.yaw = s[4].get<float>();
  p.aim = s[5].get<int>() != 0;
  // Read wide first, so that an id outside the int range fails the check instead of being cut down
  // to another id.
  const auto state = s[6].get<long long>();
  if (state < INT32_MIN || state > INT32_MAX) return false;
  p.state = static_cast<int>(state);
  return true;
}

}  // namespace

bool GhostRecording::FromJson(const std::string& text, GhostRecording& out, std::string* error) {
  const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return Fail(error, "not JSON (truncated or damaged)");
  // Every value's kind is checked before it is read: a string where a number belongs is damage, not a crash.
  if (!doc.is_object()) return Fail(error, "not a version 1 ghost");
  const auto version = doc.find("version");
  if (version == doc.end() || !version->is_number_integer() || version->get<long long>() != kVersion)
    return Fail(error, "not a version 1 ghost");
  const auto runTime = doc.find("runTime");
  if (runTime == doc.end() || !FloatNumber(*runTime) || runTime->get<double>() < 0.0)
    return Fail(error, "\"runTime\" must be a number of seconds >= 0 that fits a float");
  const auto it = doc.find("poses");
  if (it == doc.end() || !it->is_array() || it->empty()) return Fail(error, "\"poses\" must be a non-empty list");
  if (it->size() > kMaxPoses) return Fail(error, "more than " + std::to_string(kMaxPoses) + " poses");
  // Filled apart from out, which therefore keeps its old contents on every failure.
  GhostRecording r;
  r.runTime = runTime->get<float>();
  r.poses.reserve(it->size());
  for (const json& s : *it) {
    GhostPose p;
    // Earlier poses have all been appended, so the size is the zero-based index of this one.
    if (!ReadPose(s, p)) return Fail(error, "pose " + std::to_string(r.poses.size()) + " is malformed");
    if (!r.poses.empty() && p.time < r.poses.back().time)
      return Fail(error, "pose " + std::to_string(r.poses.size()) + " goes back in time");
    r.poses.push_back(p);
  }
  out = std::move(r);
  return true;
}
