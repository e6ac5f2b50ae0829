// The conditions of "expect" and "until".
#include "app/scenario/Conditions.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "app/scenario/StepHelpers.h"
#include "app/scenario/ValueMatch.h"
#include "app/scenario/StateConditions.h"
#include "platform/audio/Audio.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/math/Rotation.h"

namespace peek::scenario {

namespace {
using nlohmann::json;

// Sequence number of the first recorded sound that still counts. CountSounds and
// SoundOrderCondition both skip anything lower, and ForgetSoundsSoFar is what moves it. The
// reference is to one static shared by all three, so a write through it is seen by the next
// condition tested.
std::uint64_t& FirstCountedSound() {
  static std::uint64_t first = 1;
  return first;
}

// "sounds/gunshot.wav" is named by itself, by "gunshot.wav" and by "gunshot".
bool ClipMatches(const std::string& path, const std::string& name) {
  if (path == name) return true;
  std::size_t slash = path.find_last_of('/');
  // A path without a slash is already a bare file name.
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  if (file == name) return true;
  std::size_t dot = file.find_last_of('.');
  // The first `dot` characters must equal the whole name, so a prefix does not match: for
  // "gunshot.wav" dot is 7, "gunshot" fits and "gun" does not. The last dot is used, so "a.b.wav"
  // is named by "a.b".
  return dot != std::string::npos && file.compare(0, dot, name) == 0 && name.size() == dot;
}

// Looks the field up by name in the component's type info and compares its value as JSON, so one
// comparison serves fields of different types. A false return means nothing could be compared; a
// value that merely differs returns true with *holds false.
bool FieldCondition(const json& step, bool* holds, std::string* message) {
  Component* c = FindTarget(step, message);
  if (!c) return false;
  std::string name;
  if (!RequireString(step, "field", name, message)) return false;
  const FieldInfo* f = c->typeInfo()->FindField(name);
  if (!f) {
    *message = c->typeInfo()->name + " has no field \"" + name + "\"";
    // This message has no "malformed:" prefix, so UntilStep tries again on the next frame instead
    // of stopping.
    return false;
  }
  return CompareValue(step, f->write(*c), "field", holds, message);
}

bool ActiveCondition(const json& step, bool* holds, std::string* message) {
  SceneObject* obj = FindObject(step, message);
  if (!obj) return false;
  // Indexing a const json needs the key to be present. Condition calls this function only after
  // contains("active"), and the other conditions here rely on the same check for their own key.
  if (!step["active"].is_boolean()) return Malformed(message, "\"active\" must be true or false");
  bool want = step["active"].get<bool>();
  *holds = obj->activeInHierarchy() == want;
  if (!*holds) *message = "\"" + obj->name + "\" is " + (obj->activeInHierarchy() ? "active" : "inactive");
  return true;
}

// "object": P, "active_self": true — the object's own flag, whatever its parents are.
bool ActiveSelfCondition(const json& step, bool* holds, std::string* message) {
  SceneObject* obj = FindObject(step, message);
  if (!obj) return false;
  if (!step["active_self"].is_boolean()) return Malformed(message, "\"active_self\" must be true or false");
  *holds = obj->activeSelf() == step["active_self"].get<bool>();
  if (!*holds) *message = "\"" + obj->name + "\" has its own flag " + (obj->activeSelf() ? "set" : "cleared");
  return true;
}

// "object": P, "rotation": [x, y, z] — the world rotation within "tolerance" degrees of those Euler angles
// (compared as rotations, so 360 and 0 agree); "forward": [x, y, z] — the forward axis within "tolerance".
bool RotationCondition(const json& step, bool* holds, std::string* message) {
  SceneObject* obj = FindObject(step, message);
  if (!obj) return false;
  const bool euler = step.contains("rotation");
  Vec3 want;
  LoadContext ctx;
  // When a step has both keys, "rotation" is the one tested and "forward" is not read.
  if (!FieldCodec<Vec3>::Read(step[euler ? "rotation" : "forward"], want, ctx))
    return Malformed(message, euler ? "\"rotation\" must be Euler angles [x, y, z]" : "\"forward\" must be [x, y, z]");
  // Half a degree for "rotation", or 0.001 on each component for "forward". "tolerance" replaces
  // whichever applies.
  double tolerance = euler ? 0.5 : 1e-3;
  if (step.contains("tolerance")) {
    // Written as !(x >= 0) rather than x < 0, so that a NaN is refused as well.
    if (!step["tolerance"].is_number() || !(step["tolerance"].get<double>() >= 0.0))
      return Malformed(message, "\"tolerance\" must be a number >= 0");
    tolerance = step["tolerance"].get<double>();
  }
  const Transform& t = obj->transform();
  if (euler) {
    const float off = AngleBetween(t.rotation(), Euler(want));
    *holds = off <= tolerance;
    // Different Euler angles can describe the same rotation, so the printed angles alone may
    // mislead; the angle in degrees is the figure that was compared with the tolerance.
    if (!*holds)
      *message = "\"" + obj->name + "\" is turned " + FieldCodec<Vec3>::Write(t.eulerAngles()).dump() + ", " +
                 json(off).dump() + " degrees away";
  } else {
    // Each component is compared separately and the wanted vector is not normalised: with the
    // default tolerance, [0, 0, 2] does not match an object facing [0, 0, 1].
    const Vec3 f = t.forward();
    *holds = std::fabs(f.x - want.x) <= tolerance && std::fabs(f.y - want.y) <= tolerance &&
             std::fabs(f.z - want.z) <= tolerance;
    if (!*holds) *message = "\"" + obj->name + "\" faces " + FieldCodec<Vec3>::Write(f).dump();
  }
  return true;
}

// "object": P, "gone": true — no live object has that path (never made, or destroyed).
bool GoneCondition(const json& step, bool* holds, std::string* message) {
  std::string path;
  // Only the path is read here, without FindObject, because a missing object is a result of this
  // condition and not a failure to evaluate it.
  if (!RequireString(step, "object", path, message)) return false;
  if (!step["gone"].is_boolean()) return Malformed(message, "\"gone\" must be true or false");
  bool want = step["gone"].get<bool>();
  // Inactive objects are searched too, so an object that was only switched off does not count as
  // gone.
  bool gone = World::Get().FindIncludingInactive(path) == nullptr;
  *holds = gone == want;
  if (!*holds) *message = "\"" + path + "\" " + (gone ? "does not exist" : "still exists");
  return true;
}

// "object": P, "component": T, "enabled": true — the component's own enabled flag.
bool EnabledCondition(const json& step, bool* holds, std::string* message) {
  Component* c = FindTarget(step, message);
  if (!c) return false;
  if (!step["enabled"].is_boolean()) return Malformed(message, "\"enabled\" must be true or false");
  *holds = c->enabled() == step["enabled"].get<bool>();
  if (!*holds) *message = c->typeInfo()->name + " on \"" + c->owner().name + "\" is " + (c->enabled() ? "enabled" : "disabled");
  return true;
}

// "time_scale": 0 (within "tolerance"), or "time_scale": {"at_least": .., "at_most": ..}.
bool TimeScaleCondition(const json& step, bool* holds, std::string* message) {
  const double scale = World::Get().clock().timeScale;
  const json& want = step["time_scale"];
  // In the object form the bounds decide alone, and "tolerance" is not read.
  if (want.is_object()) return Bounds(want, scale, holds, message, "the time scale");
  if (!want.is_number()) return Malformed(message, "\"time_scale\" must be a number or {\"at_least\", \"at_most\"}");
  double tolerance = 0.0;
  // TimeScaleStep stores the scale as a float, so 0.1 is read back as about 0.1000000015. The
  // default of 1e-4 absorbs that rounding, which an exact comparison with the script's double
  // would not.
  if (!ReadTolerance(step, 1e-4, &tolerance, message)) return false;
  *holds = std::fabs(scale - want.get<double>()) <= tolerance;
  if (!*holds) *message = "the time scale is " + json(scale).dump();
  return true;
}

// "object": P, "children": N, or "children": {"at_least": .., "at_most": ..} — direct children.
bool ChildrenCondition(const json& step, bool* holds, std::string* message) {
  SceneObject* obj = FindObject(step, message);
  if (!obj) return false;
  long long count = 0;
  // A child queued for destruction can still be in the list, but is left out of the count: three
  // children with one of them queued count as 2.
  for (Transform* child : obj->transform().children())
    if (!child->owner().destroyQueued()) ++count;
  const json& want = step["children"];
  if (want.is_object()) return Bounds(want, static_cast<double>(count), holds, message, "the child count");
  long long n = 0;
  if (!RequireCount(step, "children", INT32_MAX, n, message)) return false;
  *holds = count == n;
  if (!*holds) *message = "\"" + obj->name + "\" has " + std::to_string(count) + " children";
  return true;
}

// "sound": clip, optional "near" + "within", and "count": N, "at_least": N, "at_most": N or "absent": true.
bool SoundCondition(const json& step, bool* holds, std::string* message) {
  std::string clip;
  if (!RequireString(step, "sound", clip, message)) return false;
  float at[3];
  // Stays null unless the step has "near", and null tells CountSounds to ignore positions.
  // Otherwise it points at the local array above, so it must not be kept beyond this call.
  const float* near = nullptr;
  double within = 0.5;
  if (step.contains("near")) {
    const json& n = step["near"];
    if (!n.is_array() || n.size() != 3 || !n[0].is_number() || !n[1].is_number() || !n[2].is_number())
      return Malformed(message, "\"near\" must be [x, y, z]");
    for (int i = 0; i < 3; ++i) at[i] = n[static_cast<std::size_t>(i)].get<float>();
    near = at;
    // "within" is read only together with "near"; without it the key has no effect and is not
    // checked.
    if (step.contains("within")) {
      if (!step["within"].is_number() || !(step["within"].get<double>() >= 0.0))
        return Malformed(message, "\"within\" must be a number of metres >= 0");
      within = step["within"].get<double>();
    }
  }
  const int seen = CountSounds(clip, near, within);
  const std::string what = "sound \"" + clip + "\" played " + std::to_string(seen) + " times";
  // "absent" is looked at first, then "count", then the bounds, and only the first one present is
  // tested. "absent": false asks for at least one sound: with 2 seen, (2 == 0) is false, which
  // equals the wanted false, so the condition holds.
  if (step.contains("absent")) {
    if (!step["absent"].is_boolean()) return Malformed(message, "\"absent\" must be true or false");
    *holds = (seen == 0) == step["absent"].get<bool>();
  } else if (step.contains("count")) {
    long long n = 0;
    if (!RequireCount(step, "count", INT32_MAX, n, message)) return false;
    *holds = seen == n;
  } else if (step.contains("at_least") || step.contains("at_most")) {
    // The bounds are keys of the step itself, so the whole step is passed. Bounds reports its own
    // message, hence the return before the shared one below.
    return Bounds(step, seen, holds, message, "the number of \"" + clip + "\" sounds");
  } else {
    *holds = seen > 0;
  }
  if (!*holds) *message = what;
  return true;
}

// "sounds_in_order": [C1, C2, ...] — those clips were played in that order since the script began (or the
// last "clear_sounds"); other sounds may come between them.
bool SoundOrderCondition(const json& step, bool* holds, std::string* message) {
  const json& want = step["sounds_in_order"];
  if (!want.is_array() || want.empty()) return Malformed(message, "\"sounds_in_order\" must be a list of clip names");
  for (const json& w : want)
    if (!w.is_string()) return Malformed(message, "\"sounds_in_order\" must be a list of clip names");
  // Number of list entries matched so far. One pass is enough, taking the earliest match each
  // time: for the list [a, b] and the sounds b, a, c, b, the first b is passed over, a makes it 1,
  // c is passed over and the last b makes it 2. A clip listed twice must be played twice, since
  // each sound advances the list by one at most.
  std::size_t next = 0;
  std::vector<const RecordedSound*> afterLastMatch;  // what played since the list last advanced
  for (const RecordedSound& s : Audio::Recorded()) {
    if (s.sequence < FirstCountedSound()) continue;
    // The size test must come first: once the list is complete, want[next] would be past its end
    // while later sounds are still being walked.
    if (next < want.size() && ClipMatches(s.clip, want[next].get_ref<const std::string&>())) {
      ++next;
      afterLastMatch.clear();
    } else {
      afterLastMatch.push_back(&s);
    }
  }
  *holds = next == want.size();
  // On failure next is below want.size(), so want[next] in the message is a valid entry, the one
  // that was waited for.
  if (!*holds) {
    constexpr std::size_t kShown = 12;
    std::string played;
    for (std::size_t i = 0; i < afterLastMatch.size() && i < kShown; ++i)
      played += (i ? ", " : "") + afterLastMatch[i]->clip;
    // The figure is the total, not the remainder: with 15 sounds the first 12 are named, followed
    // by "... (15 sounds)".
    if (afterLastMatch.size() > kShown) played += ", ... (" + std::to_string(afterLastMatch.size()) + " sounds)";
    *message = "no " + want[next].dump() + " after the first " + std::to_string(next) + " of the list; played after " +
               (next ? "those" : "the start") + ": " + (played.empty() ? "nothing" : played);
  }
  return true;
}

// Tests the straight-line distance, not each axis: an object 0.4 off in x and 0.4 off in z is
// about 0.57 away and fails the default of 0.5. A distance equal to "within" still holds.
bool PositionCondition(const json& step, bool* holds, std::string* message) {
  SceneObject* obj = FindObject(step, message);
  if (!obj) return false;
  Vec3 want;
  LoadContext ctx;
  if (!FieldCodec<Vec3>::Read(step["near"], want, ctx)) return Malformed(message, "\"near\" must be [x, y, z]");
  double within = 0.5;
  if (step.contains("within")) {
    if (!step["within"].is_number() || !(step["within"].get<double>() >= 0.0))
      return Malformed(message, "\"within\" must be a number of metres >= 0");
    within = step["within"].get<double>();
  }
  Vec3 at = obj->transform().position();
  *holds = glm::length(at - want) <= within;
  if (!*holds) *message = "\"" + obj->name + "\" is at " + FieldCodec<Vec3>::Write(at).dump();
  return true;
}
}  // namespace

// The capture is constructed on the first call and shared from then on by the "log" condition,
// "expect_log" and "clear_log". RegisterCoreSteps makes that first call before it registers its
// steps; without it the capture would not exist until some step asked for it.
LogCapture& ScriptLog() {
  static LogCapture capture;
  return capture;
}

// Deletes nothing from the recording, only moves the starting point: after 5 sounds in total it
// becomes 6, so sounds 1 to 5 are skipped.
void ForgetSoundsSoFar() { FirstCountedSound() = Audio::RecordedTotal() + 1; }

// Walks the whole recording on each call. `near`, when not null, must point at three floats.
int CountSounds(const std::string& clip, const float* near, double within) {
  int n = 0;
  for (const RecordedSound& s : Audio::Recorded()) {
    if (s.sequence < FirstCountedSound() || !ClipMatches(s.clip, clip)) continue;
    // A sound exactly `within` away still counts.
    if (near && glm::length(s.position - Vec3(near[0], near[1], near[2])) > within) continue;
    ++n;
  }
  return n;
}

// Hands the step to the handler of the first key found, so one step tests one condition: with both
// "active" and "field", only "active" is tested. A false return means the step could not be
// evaluated, while true with *holds false is an ordinary "not yet". UntilStep depends on that
// difference, as it stops at once on a malformed step but keeps advancing frames otherwise. A new
// key needs a place in this order that suits the keys it shares with others, and a mention in the
// final message.
bool Condition(const json& step, bool* holds, std::string* message) {
  // The most specific keys first: "near" also qualifies a sound, "component" also an enabled flag.
  if (step.contains("gone")) return GoneCondition(step, holds, message);
  if (step.contains("sounds_in_order")) return SoundOrderCondition(step, holds, message);
  if (step.contains("sound")) return SoundCondition(step, holds, message);
  if (step.contains("drawn")) return DrawnCondition(step, holds, message);
  if (step.contains("time_scale")) return TimeScaleCondition(step, holds, message);
  if (step.contains("enabled")) return EnabledCondition(step, holds, message);
  if (step.contains("children")) return ChildrenCondition(step, holds, message);
  if (step.contains("active")) return ActiveCondition(step, holds, message);
  if (step.contains("active_self")) return ActiveSelfCondition(step, holds, message);
  if (step.contains("rotation") || step.contains("forward")) return RotationCondition(step, holds, message);
  if (step.contains("near")) return PositionCondition(step, holds, message);
  if (step.contains("parameter")) return AnimatorParameterCondition(step, holds, message);
  if (step.contains("state")) return AnimatorStateCondition(step, holds, message);
  if (step.contains("ai_variable")) return AiVariableCondition(step, holds, message);
  if (step.contains("method")) return MethodResultCondition(step, holds, message);
  if (step.contains("field")) return FieldCondition(step, holds, message);
  // Searches the lines captured so far, so a line logged before the step ran also satisfies it,
  // unless "clear_log" came in between.
  if (step.contains("log")) {
    if (!step["log"].is_string()) return Malformed(message, "\"log\" must be a string");
    *holds = ScriptLog().Contains(step["log"].get<std::string>());
    if (!*holds) *message = "no log line contains \"" + step["log"].get<std::string>() + "\"";
    return true;
  }
  return Malformed(message,
                   "expected a condition: \"active\", \"active_self\", \"field\", \"parameter\", \"state\", "
                   "\"ai_variable\", \"method\", \"near\", \"rotation\", \"forward\", \"gone\", \"enabled\", "
                   "\"children\", \"time_scale\", \"sound\", \"sounds_in_order\", \"drawn\" or \"log\"");
}

}  // namespace peek::scenario
