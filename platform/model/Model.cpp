// The model cache, the matching of joints to humanoid roles, and clip sampling.
#include "platform/model/Model.h"

#include <algorithm>
#include <map>

#include "platform/core/Log.h"
#include "platform/data/Content.h"
#include "platform/math/Rotation.h"

namespace peek {

namespace {

std::map<std::string, std::shared_ptr<const Model>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<const Model>, std::less<>> cache;
  return cache;
}
// Counts up from 1 and is not reset by ClearCache, so a file loaded again gets a new id and 0
// stays the mark of a model that Load has not numbered.
int g_nextId = 1;

// Index of the last key at or before t (0 when t is before the first).
std::size_t KeyBefore(const std::vector<float>& times, float t) {
  // upper_bound finds the first key after t, so the one before it is wanted: for times 0, 0.5, 1
  // and t = 0.5 it points at index 2 and the result is 1.
  auto it = std::upper_bound(times.begin(), times.end(), t);
  return it == times.begin() ? 0 : static_cast<std::size_t>(it - times.begin() - 1);
}

// Needs at least one key and a value for each time. For times 0, 1, 3 and t = 1.5, k is 1, the
// span 2 and f 0.25.
template <class T, class Mix>
T SampleKeys(const std::vector<float>& times, const std::vector<T>& values, float t, Mix mix) {
  const std::size_t k = KeyBefore(times, t);
  // Past the last key, or with a single key, the value holds.
  if (k + 1 >= times.size()) return values[k];
  const float span = times[k + 1] - times[k];
  // The clamp holds the first value when t lies before the first key; a zero span would otherwise
  // divide by zero.
  const float f = span > 0.0f ? std::clamp((t - times[k]) / span, 0.0f, 1.0f) : 0.0f;
  return mix(values[k], values[k + 1], f);
}

}  // namespace

// Only tracked roles are written and mask bits are only added, so the caller sets the starting
// pose, clears *mask and sets *movesHips to false beforehand.
void AnimationClip::Sample(float seconds, std::array<Quat, kHumanBoneCount>& rotations, std::uint32_t* mask,
                           Vec3* hips, bool* movesHips) const {
  const float t = std::clamp(seconds, 0.0f, duration);
  for (const ClipTrack& track : tracks) {
    if (!track.rotations.empty()) {
      rotations[static_cast<std::size_t>(track.role)] =
          SampleKeys(track.rotationTimes, track.rotations, t, [](const Quat& a, const Quat& b, float f) {
            return SlerpUnclamped(a, b, f);
          });
      *mask |= 1u << track.role;
    }
    // Positions are not checked against the role here: MapHumanoidRoles has already emptied them
    // on every track but the hips'.
    if (!track.positions.empty() && hips) {
      *hips = SampleKeys(track.positionTimes, track.positions, t,
                         [](const Vec3& a, const Vec3& b, float f) { return a + (b - a) * f; });
      if (movesHips) *movesHips = true;
    }
  }
}

const AnimationClip* Model::FindClip(std::string_view name) const {
  for (const AnimationClip& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

// Meant to run once on a freshly imported model: a second run would fold the parents into the hips
// again and drop every track, as their roles are no longer negative. On failure the model is left
// half matched, and Load discards it.
bool MapHumanoidRoles(Model& model, const JointRoles& roles, std::string* error) {
  model.roleJoint.fill(-1);
  for (ModelJoint& j : model.joints) j.role = -1;
  for (const auto& entry : roles.joints) {
    const HumanBone role = entry.first;
    const std::string& name = entry.second;  // not a structured binding: the browser compiler cannot capture one
    auto it = std::find_if(model.joints.begin(), model.joints.end(), [&](const ModelJoint& j) { return j.name == name; });
    if (it == model.joints.end()) {
      if (error)
        *error = std::string("no joint for the humanoid bone \"") + HumanBoneName(role) + "\" (a node named \"" +
                 name + "\", as " + roles.file + " names it)";
      return false;
    }
    it->role = static_cast<int>(role);
    model.roleJoint[static_cast<int>(role)] = static_cast<int>(it - model.joints.begin());
  }
  // The top bone's rest placement is taken in model space, through any nodes above it.
  if (const int hips = model.roleJoint[static_cast<int>(HumanBone::Hips)]; hips >= 0) {
    ModelJoint& h = model.joints[static_cast<std::size_t>(hips)];
    // Each step carries the placement one frame up: hips at (0, 1, 0) under an unrotated node at
    // (0, 0, 2) end at (0, 1, 2).
    for (int p = h.parent; p >= 0; p = model.joints[static_cast<std::size_t>(p)].parent) {
      const ModelJoint& above = model.joints[static_cast<std::size_t>(p)];
      h.restPosition = above.restPosition + above.restRotation * h.restPosition;
      h.restRotation = above.restRotation * h.restRotation;
    }
  }
  // Clip tracks move to roles; joints without one are not animated here.
  const auto hipsRole = static_cast<int>(HumanBone::Hips);
  for (AnimationClip& clip : model.clips) {
    std::vector<ClipTrack> kept;
    for (ClipTrack& t : clip.tracks) {
      // Until now a track holds its joint as -1 - joint, so -6 stands for joint 5.
      const int joint = -1 - t.role;
      if (joint < 0 || joint >= static_cast<int>(model.joints.size())) continue;
      const int role = model.joints[static_cast<std::size_t>(joint)].role;
      if (role < 0) continue;
      t.role = role;
      if (role != hipsRole) {
        t.positions.clear();
        t.positionTimes.clear();
      }
      kept.push_back(std::move(t));
    }
    clip.tracks = std::move(kept);
  }
  return true;
}

std::shared_ptr<const Model> Model::Load(const std::string& path, const JointRoles* roles, std::string* error) {
  // Matching roles changes the model, so the same file with another role file is a separate entry.
  const std::string key = roles ? path + "|" + roles->file : path;
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto model = std::make_shared<Model>();
  model->file = path;
  std::string why;
  bool ok = ImportGltf(Content::PathOf(path), *model, &why);
  if (ok && roles) ok = MapHumanoidRoles(*model, *roles, &why);
  if (ok && roles && !model->skinned) {
    why = "the model has no skin to bind to the skeleton";
    ok = false;
  }
  if (!ok) {
    const std::string line = path + ": " + why;
    Log::Error(line);
    if (error) *error = line;
    return nullptr;
  }
  model->id = g_nextId++;
  // Only successes are stored; a failed file is read and logged again on the next call.
  cache[key] = model;
  return model;
}

// Models still held elsewhere live on through their shared pointers.
void Model::ClearCache() { Cache().clear(); }

}  // namespace peek
