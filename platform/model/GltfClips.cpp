// The animations of a glTF document as clips: key times in seconds, rotations and translations in the
// game's frame. A joint animated in one of the two keeps its rest value in the other as a single key, so a
// track always says where its joint is.
#include <algorithm>

#include "platform/model/GltfAccessor.h"
#include "platform/model/GltfFrame.h"
#include "platform/model/GltfSteps.h"

namespace peek::gltf {

namespace {

// One animated node: the samplers of its rotation and translation channels, -1 when it has none.
struct NodeChannels {
  int node = -1;
  int rotation = -1;
  int translation = -1;
};

std::vector<NodeChannels> ChannelsByNode(const tinygltf::Animation& anim, std::size_t samplers) {
  std::vector<NodeChannels> nodes;
  for (const tinygltf::AnimationChannel& c : anim.channels) {
    if (c.sampler < 0 || c.sampler >= static_cast<int>(samplers) || c.target_node < 0) continue;
    auto it = std::find_if(nodes.begin(), nodes.end(), [&](const NodeChannels& n) { return n.node == c.target_node; });
    if (c.target_path == "weights") continue;
    if (it == nodes.end()) it = nodes.insert(nodes.end(), NodeChannels{c.target_node});
    if (c.target_path == "rotation") it->rotation = c.sampler;
    if (c.target_path == "translation") it->translation = c.sampler;
  }
  return nodes;
}

// A sampler's output values, `width` floats each: for cubic splines the value between its two tangents.
std::vector<const float*> KeyValues(const FloatRows& rows, int width, bool cubic) {
  std::vector<const float*> values;
  if (rows.width != width) return values;
  for (std::size_t i = cubic ? 1 : 0; i < rows.count(); i += cubic ? 3 : 1) values.push_back(rows.Row(i));
  return values;
}

// The sampler's key times and values as long as both have a key; false when it has none.
template <class T, class Make>
bool ReadKeys(const tinygltf::Model& doc, const tinygltf::AnimationSampler& s, int width, Make make,
              std::vector<float>& times, std::vector<T>& values) {
  const FloatRows input = ReadFloats(doc, s.input);
  const FloatRows output = ReadFloats(doc, s.output);
  const std::vector<const float*> rows = KeyValues(output, width, s.interpolation == "CUBICSPLINE");
  const std::size_t keys = std::min(input.width == 1 ? input.count() : 0, rows.size());
  for (std::size_t k = 0; k < keys; ++k) {
    times.push_back(input.values[k]);
    values.push_back(make(rows[k]));
  }
  return keys > 0;
}

ClipTrack ReadTrack(const tinygltf::Model& doc, const tinygltf::Animation& anim, const NodeChannels& n,
                    const ModelJoint& rest, int joint) {
  ClipTrack track;
  track.role = -1 - joint;  // a joint index until the roles are matched
  auto quat = [](const float* v) { return Mirror(Quat(v[3], v[0], v[1], v[2])); };
  auto vec = [](const float* v) { return Mirror(Vec3(v[0], v[1], v[2])); };
  if (n.rotation < 0 || !ReadKeys(doc, anim.samplers[static_cast<std::size_t>(n.rotation)], 4, quat,
                                  track.rotationTimes, track.rotations)) {
    track.rotationTimes.assign(1, 0.0f);
    track.rotations.assign(1, rest.restRotation);
  }
  if (n.translation < 0 || !ReadKeys(doc, anim.samplers[static_cast<std::size_t>(n.translation)], 3, vec,
                                     track.positionTimes, track.positions)) {
    track.positionTimes.assign(1, 0.0f);
    track.positions.assign(1, rest.restPosition);
  }
  return track;
}

// The clip lasts until its last key of any channel, scale included.
float LastKeyTime(const tinygltf::Model& doc, const tinygltf::Animation& anim) {
  float last = 0.0f;
  for (const tinygltf::AnimationChannel& c : anim.channels) {
    if (c.sampler < 0 || c.sampler >= static_cast<int>(anim.samplers.size())) continue;
    for (float t : ReadFloats(doc, anim.samplers[static_cast<std::size_t>(c.sampler)].input).values) last = std::max(last, t);
  }
  return last;
}

AnimationClip ReadClip(const tinygltf::Model& doc, std::size_t index, const std::vector<int>& jointOfNode,
                       const Model& out) {
  const tinygltf::Animation& anim = doc.animations[index];
  AnimationClip clip;
  clip.name = anim.name.empty() ? "clip " + std::to_string(index) : anim.name;
  clip.duration = LastKeyTime(doc, anim);
  for (const NodeChannels& n : ChannelsByNode(anim, anim.samplers.size())) {
    const int joint = n.node < static_cast<int>(jointOfNode.size()) ? jointOfNode[static_cast<std::size_t>(n.node)] : -1;
    if (joint < 0) continue;
    clip.tracks.push_back(ReadTrack(doc, anim, n, out.joints[static_cast<std::size_t>(joint)], joint));
  }
  return clip;
}

}  // namespace

void ReadClips(const tinygltf::Model& doc, const std::vector<int>& jointOfNode, Model& out) {
  for (std::size_t a = 0; a < doc.animations.size(); ++a) out.clips.push_back(ReadClip(doc, a, jointOfNode, out));
}

}  // namespace peek::gltf
