// Summaries of imported models: every joint and clip track in full, the vertices and triangles as sums
// (which any wrong value, order or winding moves) and as a sample of whole entries.
#include "tests/model/ModelSummary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <utility>


namespace peek {

namespace {

// Turns an imported model into lines of text and compares two such texts with a tolerance for
// floats. SummariseModel runs the section writers in a fixed order over one stream, and
// CompareSummaries walks both texts line by line and token by token. The two halves are tied by
// the number format: a '.' marks a value that may differ slightly, while counts, indices and names
// must match exactly. Tracks are named through the joint index held in their role, so the model
// has to come in before its roles are mapped.
constexpr std::size_t kSampledEntries = 24;  ///< whole vertices and triangles written per model

// Floats always carry a '.', so the comparison can tell them from counts and indices.
std::string Num(double v) {
  // Anything that would round to zero becomes plain zero, so that -0.000001 is not written as
  // "-0.00000".
  if (std::fabs(v) < 5e-6) v = 0.0;
  // Room for any finite float: a sign, 39 digits, the point, five decimals and the closing zero
  // byte come to 47.
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.5f", v);
  return buf;
}
std::string Num(const Vec3& v) { return Num(v.x) + " " + Num(v.y) + " " + Num(v.z); }
// The sign is kept as it is, so q and -q give different text although they are the same rotation.
std::string Num(const Quat& q) { return Num(q.w) + " " + Num(q.x) + " " + Num(q.y) + " " + Num(q.z); }
std::string Num(const Color& c) { return Num(c.r) + " " + Num(c.g) + " " + Num(c.b) + " " + Num(c.a); }
// Column by column, as glm stores it, so a translation shows up as the 13th to 15th numbers.
std::string Num(const Mat4& m) {
  std::string s;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) s += (s.empty() ? "" : " ") + Num(m[c][r]);
  return s;
}

// The sample size is a target, not a limit: 100 entries give a step of 4 and 25 lines, 47 give a
// step of 1 and 47 lines. The step is at least 1, or the loops over short lists would never
// advance.
std::size_t SampleStep(std::size_t count) { return std::max<std::size_t>(1, count / kSampledEntries); }

// Joints keep their order in the list, because the parent numbers here and the joint numbers of
// the vertices refer to it.
void SummariseJoints(const Model& model, std::ostringstream& out) {
  out << "joints " << model.joints.size() << "\n";
  for (std::size_t i = 0; i < model.joints.size(); ++i) {
    const ModelJoint& j = model.joints[i];
    out << "joint " << i << " " << j.name << " parent " << j.parent << " rest " << Num(j.restPosition) << " "
        << Num(j.restRotation) << " inverseBind " << Num(j.inverseBind) << "\n";
  }
}

template <class T>
void SummariseKeys(const char* what, const std::vector<float>& times, const std::vector<T>& values,
                   std::ostringstream& out) {
  out << "  " << what << " " << times.size() << " " << values.size();
  // Both sizes are already written, so a mismatch shows even here. The return comes before front()
  // and back(), which need at least one key.
  if (times.empty() || values.empty()) {
    out << "\n";
    return;
  }
  // A zero that works for vectors and quaternions alike. The sum covers the keys between the three
  // that are written out.
  T sum = values[0] * 0.0f;
  for (const T& v : values) sum = sum + v;
  float timeSum = 0.0f;
  for (float t : times) timeSum += t;
  out << " times " << Num(times.front()) << " " << Num(times.back()) << " " << Num(timeSum) << " first "
      << Num(values.front()) << " middle " << Num(values[values.size() / 2]) << " last " << Num(values.back())
      << " sum " << Num(sum) << "\n";
}

std::string TrackName(const Model& model, const ClipTrack& track) {
  // Undoes the importer's coding of a joint as -1 - index: role -3 is joint 2. A role already
  // mapped, say 5, gives -6 and is written as "joint?-6".
  const int joint = -1 - track.role;
  if (joint >= 0 && joint < static_cast<int>(model.joints.size()))
    return model.joints[static_cast<std::size_t>(joint)].name;
  return "joint?" + std::to_string(joint);
}

// Tracks are listed by joint name: their order in a clip means nothing.
void SummariseClips(const Model& model, std::ostringstream& out) {
  out << "clips " << model.clips.size() << "\n";
  for (const AnimationClip& clip : model.clips) {
    out << "clip " << clip.name << " duration " << Num(clip.duration) << " tracks " << clip.tracks.size() << "\n";
    std::vector<std::pair<std::string, const ClipTrack*>> tracks;
    // The pointers look into the clip's own list, which stays unchanged while they are in use.
    for (const ClipTrack& t : clip.tracks) tracks.emplace_back(TrackName(model, t), &t);
    std::sort(tracks.begin(), tracks.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [name, t] : tracks) {
      out << " track " << name << "\n";
      SummariseKeys("rotation", t->rotationTimes, t->rotations, out);
      SummariseKeys("position", t->positionTimes, t->positions, out);
    }
  }
}

// A vertex's influences without empty slots, by joint: the slot a weight sits in means nothing.
std::string Influences(const ModelVertex& v) {
  std::vector<std::pair<int, float>> w;
  for (int k = 0; k < 4; ++k)
    if (v.weights[k] > 1e-6f) w.emplace_back(v.joints[k], v.weights[k]);
  // Pairs sort by joint first: slots holding joint 2 at 0.75 and joint 0 at 0.25 come out as "
  // 0:0.25000 2:0.75000". With no influence at all the result is empty.
  std::sort(w.begin(), w.end());
  std::string s;
  for (const auto& [joint, weight] : w) s += " " + std::to_string(joint) + ":" + Num(weight);
  return s;
}

// Counts the vertices of each distinct colour, compared exactly. The lines come in order of first
// appearance, so they depend on the order of the vertices.
void SummariseColours(const Model& model, std::ostringstream& out) {
  std::vector<std::pair<Color, std::size_t>> colours;
  for (const ModelVertex& v : model.vertices) {
    auto same = [&](const auto& c) { return c.first.r == v.color.r && c.first.g == v.color.g && c.first.b == v.color.b && c.first.a == v.color.a; };
    auto it = std::find_if(colours.begin(), colours.end(), same);
    if (it == colours.end()) colours.emplace_back(v.color, 1);
    else ++it->second;
  }
  for (const auto& [c, n] : colours) out << "colour " << Num(c) << " vertices " << n << "\n";
}

void SummariseVertices(const Model& model, std::ostringstream& out) {
  const auto& vs = model.vertices;
  out << "vertices " << vs.size() << " skinned " << model.skinned << "\n";
  out << "bounds " << Num(model.boundsMin) << " " << Num(model.boundsMax) << "\n";
  Vec3 pos{0.0f}, posMoment{0.0f}, normal{0.0f}, normalMoment{0.0f};
  // The extra last slot collects weights whose joint number lies beyond the list. In a model of 5
  // joints, a line for "weight joint 5" therefore means a bad index.
  std::vector<double> weightOfJoint(model.joints.size() + 1, 0.0);
  for (std::size_t i = 0; i < vs.size(); ++i) {
    // Grows from 1/n to 1 along the list. Two swapped vertices leave the plain sums alone but move
    // the moments.
    const float order = static_cast<float>(i + 1) / static_cast<float>(vs.size());
    pos += vs[i].position;
    posMoment += vs[i].position * order;
    normal += vs[i].normal;
    normalMoment += vs[i].normal * order;
    for (int k = 0; k < 4; ++k)
      weightOfJoint[std::min<std::size_t>(vs[i].joints[k], model.joints.size())] += vs[i].weights[k];
  }
  out << "positions " << Num(pos) << " moment " << Num(posMoment) << "\n";
  out << "normals " << Num(normal) << " moment " << Num(normalMoment) << "\n";
  for (std::size_t j = 0; j < weightOfJoint.size(); ++j)
    if (weightOfJoint[j] > 1e-6) out << "weight joint " << j << " " << Num(weightOfJoint[j]) << "\n";
  SummariseColours(model, out);
  const std::size_t step = SampleStep(vs.size());
  for (std::size_t i = 0; i < vs.size(); i += step)
    out << "vertex " << i << " " << Num(vs[i].position) << " normal " << Num(vs[i].normal) << " colour "
        << Num(vs[i].color) << " weights" << Influences(vs[i]) << "\n";
}

void SummariseTriangles(const Model& model, std::ostringstream& out) {
  const auto& ix = model.indices;
  // Indices left over after the last whole triangle are not summed, but they do count in the size
  // written below.
  const std::size_t triangles = ix.size() / 3;
  // One sum per corner place, so winding shows: triangle 0 1 2 gives corners 0 1 2, and 0 2 1
  // gives 0 2 1. Whole numbers keep the comparison exact.
  std::uint64_t corner[3] = {0, 0, 0}, moment[3] = {0, 0, 0};
  for (std::size_t t = 0; t < triangles; ++t)
    for (int c = 0; c < 3; ++c) {
      corner[c] += ix[3 * t + static_cast<std::size_t>(c)];
      moment[c] += (t + 1) * ix[3 * t + static_cast<std::size_t>(c)];
    }
  out << "indices " << ix.size() << " corners " << corner[0] << " " << corner[1] << " " << corner[2] << " moments "
      << moment[0] << " " << moment[1] << " " << moment[2] << "\n";
  const std::size_t step = SampleStep(triangles);
  for (std::size_t t = 0; t < triangles; t += step)
    out << "triangle " << t << " " << ix[3 * t] << " " << ix[3 * t + 1] << " " << ix[3 * t + 2] << "\n";
}

void SummariseRoles(const Model& imported, const JointRoles& roles, std::ostringstream& out) {
  // The mapping works on a copy, so the caller's model keeps its joints and tracks as imported.
  Model model = imported;
  std::string why;
  // Failing to map is a result to record and not an error: a model without a humanoid figure gets
  // this one line with the reason.
  if (!MapHumanoidRoles(model, roles, &why)) {
    out << "roles none: " << why << "\n";
    return;
  }
  for (int r = 0; r < kHumanBoneCount; ++r) {
    const ModelJoint* j = model.JointFor(static_cast<HumanBone>(r));
    out << "role " << HumanBoneName(static_cast<HumanBone>(r)) << " " << (j ? j->name : "-") << "\n";
  }
  if (const ModelJoint* hips = model.JointFor(HumanBone::Hips))
    out << "hips in model space " << Num(hips->restPosition) << " " << Num(hips->restRotation) << "\n";
}

std::vector<std::string> Lines(const std::string& text) {
  // getline yields no extra line after a final newline, so a text with one and a text without one
  // compare equal.
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Tokens(const std::string& line) {
  std::vector<std::string> tokens;
  std::istringstream in(line);
  for (std::string t; in >> t;) tokens.push_back(t);
  return tokens;
}

// Floats (written with a '.') agree within the rounding and a little float noise; all else exactly.
bool SameToken(const std::string& a, const std::string& b) {
  if (a == b) return true;
  if (a.find('.') == std::string::npos || b.find('.') == std::string::npos) return false;
  char* endA = nullptr;
  char* endB = nullptr;
  const double x = std::strtod(a.c_str(), &endA);
  const double y = std::strtod(b.c_str(), &endB);
  // Both tokens must be numbers to the last character. Names with a point in them, such as
  // "Bone.001" and "Bone.002", stop here and count as different.
  if (*endA || *endB) return false;
  // A fixed part covers the rounding to five decimals, and a relative part grows with the value.
  // Near 1 the limit is about 0.00011, so 1.00003 passes for 1 and 1.001 does not.
  return std::fabs(x - y) <= 1e-4 + 1e-5 * std::max(std::fabs(x), std::fabs(y));
}

bool SameLine(const std::string& a, const std::string& b) {
  const auto ta = Tokens(a), tb = Tokens(b);
  if (ta.size() != tb.size()) return false;
  for (std::size_t i = 0; i < ta.size(); ++i)
    if (!SameToken(ta[i], tb[i])) return false;
  return true;
}

}  // namespace

// The order of the sections is part of the format: moving one makes every stored summary differ.
std::string SummariseModel(const Model& model, const JointRoles& roles) {
  std::ostringstream out;
  SummariseJoints(model, out);
  SummariseClips(model, out);
  SummariseVertices(model, out);
  SummariseTriangles(model, out);
  SummariseRoles(model, roles, out);
  return out.str();
}

// Returns an empty string when the texts agree, otherwise the first differing line from both
// sides, numbered from 1.
std::string CompareSummaries(const std::string& expected, const std::string& actual) {
  const auto e = Lines(expected), a = Lines(actual);
  // Runs to the end of the longer text, so that missing or surplus lines count as a difference,
  // shown against "(end)".
  for (std::size_t i = 0; i < std::max(e.size(), a.size()); ++i) {
    const std::string& x = i < e.size() ? e[i] : "(end)";
    const std::string& y = i < a.size() ? a[i] : "(end)";
    if (!SameLine(x, y)) return "line " + std::to_string(i + 1) + "\n  expected: " + x + "\n  actual:   " + y;
  }
  return {};
}

}  // namespace peek
