// glTF models: joints matched to humanoid roles, clip key times in seconds, the skin's weights, the mirror
// into the game's frame, and files refused with one clear line (a missing bone, a broken file).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/anim/HumanSkeleton.h"
#include "platform/core/Log.h"
#include "platform/math/Rotation.h"
#include "platform/model/Model.h"
#include "tests/support/TempContent.h"

namespace peek {
namespace {

// Builds small glTF documents as text, writes them to temporary content and loads them back
// through Model::Load, checking what comes out. Fixture makes a sound document, with its binary
// buffer packed into the JSON by Base64, and Altered parses that document and changes one thing,
// so a refused file can differ from an accepted one in a single place. The GltfModelTest fixture
// supplies a skeleton of three roles and clears the model and skeleton caches around each test.
// The last test stands apart from it and loads the characters from the game's own content.
std::string Base64(const std::vector<std::uint8_t>& bytes) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::uint32_t n = bytes[i] << 16;
    if (i + 1 < bytes.size()) n |= bytes[i + 1] << 8;
    if (i + 2 < bytes.size()) n |= bytes[i + 2];
    // Three bytes make 24 bits, cut into four groups of six from the top. A short last group is
    // padded with '=': the single byte 1 gives n = 0x010000, the groups 0 and 16, and so "AQ==".
    out += k[(n >> 18) & 63];
    out += k[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? k[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? k[n & 63] : '=';
  }
  return out;
}

// A three-joint figure (Hips > Spine > Head, in glTF's frame) with one triangle skinned to the head and
// the hips, and a clip "nod": head rotation keys at 0, 0.5 and 1.5 s and hips translation keys at 0 and 1.5 s.
std::string Fixture(const std::string& headName) {
  std::vector<std::uint8_t> bin;
  nlohmann::json views = nlohmann::json::array(), accessors = nlohmann::json::array();
  // Appends the floats to the buffer with one view and one accessor over them, and returns the
  // accessor's index for the document to refer to. The count is in elements, not floats: nine
  // floats of type VEC3 are a count of 3.
  auto add = [&](const std::vector<float>& floats, const char* type, int count, int comp = 5126) {
    while (bin.size() % 4) bin.push_back(0);
    // Taken after the padding, so that the view starts on a multiple of four, as glTF asks of
    // float data.
    const std::size_t off = bin.size();
    bin.resize(off + floats.size() * 4);
    std::memcpy(bin.data() + off, floats.data(), floats.size() * 4);
    views.push_back({{"buffer", 0}, {"byteOffset", off}, {"byteLength", floats.size() * 4}});
    nlohmann::json a = {{"bufferView", views.size() - 1}, {"componentType", comp}, {"count", count}, {"type", type}};
    accessors.push_back(a);
    return static_cast<int>(accessors.size() - 1);
  };
  // The same for single-byte components, whose byte length is simply the number of values.
  auto addBytes = [&](const std::vector<std::uint8_t>& bytes, const char* type, int count, int comp) {
    while (bin.size() % 4) bin.push_back(0);
    const std::size_t off = bin.size();
    bin.insert(bin.end(), bytes.begin(), bytes.end());
    views.push_back({{"buffer", 0}, {"byteOffset", off}, {"byteLength", bytes.size()}});
    accessors.push_back({{"bufferView", views.size() - 1}, {"componentType", comp}, {"count", count}, {"type", type}});
    return static_cast<int>(accessors.size() - 1);
  };
  // The triangle's corner at glTF x = -0.2 is the figure's right side: +0.2 in the game.
  const int pos = add({-0.2f, 1.7f, 0, 0.2f, 1.7f, 0, 0, 1.9f, 0}, "VEC3", 3);
  // glTF requires min and max on a POSITION accessor, so they must be changed along with the
  // corners above.
  accessors[static_cast<std::size_t>(pos)]["min"] = {-0.2, 1.7, 0};
  accessors[static_cast<std::size_t>(pos)]["max"] = {0.2, 1.9, 0};
  // Four joint slots per corner, as places in the skin's joint list and not node numbers. A slot
  // of weight 0 has no influence, so the zeros here do not tie a corner to the hips.
  const int joints = addBytes({2, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0}, "VEC4", 3, 5121);
  const int weights = add({1, 0, 0, 0, 0.75f, 0.25f, 0, 0, 1, 0, 0, 0}, "VEC4", 3);
  // The second corner's weights name joint 2 (the head) and joint 0 (the hips).
  const int ibm = add({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1,  //
                       1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1.2f, 0, 1,  //
                       1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1.7f, 0, 1},
                      "MAT4", 3);
  const int times = add({0.0f, 0.5f, 1.5f}, "SCALAR", 3);
  accessors[static_cast<std::size_t>(times)]["min"] = {0.0};
  accessors[static_cast<std::size_t>(times)]["max"] = {1.5};
  // The sine and cosine of 45 degrees, half the turn wanted: glTF writes quaternions as x, y, z,
  // w, so {0, s, 0, s} is 90 degrees about Y.
  const float s = std::sqrt(0.5f);
  // Head: identity, then 90 degrees about glTF's +Y, then back.
  const int rots = add({0, 0, 0, 1, 0, s, 0, s, 0, 0, 0, 1}, "VEC4", 3);
  const int hipTimes = add({0.0f, 1.5f}, "SCALAR", 2);
  accessors[static_cast<std::size_t>(hipTimes)]["min"] = {0.0};
  accessors[static_cast<std::size_t>(hipTimes)]["max"] = {1.5};
  // The hips sink from 1 to 0.5 while x stays at 0.3, which gives the mirror a value whose sign
  // can be checked.
  const int hipPos = add({0.3f, 1, 0, 0.3f, 0.5f, 0}, "VEC3", 2);
  // Nodes refer to each other by place in the list: Hips 0, Spine 1, the head 2, Body 3. The
  // scene, the skin, the channels and the changes made through Altered all rely on this order. The
  // translations add up to 1 + 0.2 + 0.5 = 1.7 for the head, the height its inverse bind matrix
  // takes away again.
  nlohmann::json doc = {
      {"asset", {{"version", "2.0"}}},
      {"scene", 0},
      {"scenes", {{{"nodes", {0, 3}}}}},
      {"nodes",
       {{{"name", "Hips"}, {"translation", {0, 1, 0}}, {"children", {1}}},
        {{"name", "Spine"}, {"translation", {0, 0.2, 0}}, {"children", {2}}},
        {{"name", headName}, {"translation", {0, 0.5, 0}}},
        {{"name", "Body"}, {"mesh", 0}, {"skin", 0}}}},
      {"skins", {{{"joints", {0, 1, 2}}, {"inverseBindMatrices", ibm}, {"skeleton", 0}}}},
      {"materials", {{{"pbrMetallicRoughness", {{"baseColorFactor", {0.5, 0.25, 1.0, 1.0}}}}}}},
      {"meshes",
       {{{"primitives",
          {{{"attributes", {{"POSITION", pos}, {"JOINTS_0", joints}, {"WEIGHTS_0", weights}}}, {"material", 0}}}}}}},
      {"animations",
       {{{"name", "nod"},
         {"samplers", {{{"input", times}, {"output", rots}}, {{"input", hipTimes}, {"output", hipPos}}}},
         {"channels",
          {{{"sampler", 0}, {"target", {{"node", 2}, {"path", "rotation"}}}},
           {{"sampler", 1}, {"target", {{"node", 0}, {"path", "translation"}}}}}}}}},
      {"accessors", accessors},
      {"bufferViews", views},
  };
  // The buffer travels inside the text as a data URI, so a test has one file to write. The
  // byteLength is the size before encoding, not that of the longer base64 text.
  doc["buffers"] = {{{"byteLength", bin.size()}, {"uri", "data:application/octet-stream;base64," + Base64(bin)}}};
  return doc.dump();
}

// Names and positions agree with the nodes of Fixture("Head"), and a path spells out the parents.
// A change to one has to be made in the other too.
constexpr const char* kSkeleton = R"({"bones": [
  {"role": "hips", "path": "Hips", "position": [0, 1, 0]},
  {"role": "spine", "path": "Hips/Spine", "position": [0, 0.2, 0]},
  {"role": "head", "path": "Hips/Spine/Head", "position": [0, 0.5, 0]}]})";

class GltfModelTest : public ::testing::Test {
protected:
  // The skeleton file must be written before it is loaded. The console echo is off because the
  // refusal tests cause error lines on purpose.
  void SetUp() override {
    Model::ClearCache();
    HumanSkeleton::ClearCache();
    Log::SetConsoleEcho(false);
    content.Write("skeletons/three.json", kSkeleton);
    skeleton = HumanSkeleton::Load("skeletons/three.json");
    // A fatal failure in SetUp keeps the test body from running, so the tests can use
    // skeleton->roles without a check of their own.
    ASSERT_NE(skeleton, nullptr);
  }
  void TearDown() override {
    Model::ClearCache();
    HumanSkeleton::ClearCache();
    Log::SetConsoleEcho(true);
  }
  testing::TempContent content{"gltf"};
  std::shared_ptr<const HumanSkeleton> skeleton;
};

TEST_F(GltfModelTest, JointsAreMatchedToRolesAndMirroredIntoTheGameFrame) {
  content.Write("models/figure.gltf", Fixture("Head"));
  std::string error;
  auto model = Model::Load("models/figure.gltf", &skeleton->roles, &error);
  ASSERT_NE(model, nullptr) << error;
  EXPECT_TRUE(model->skinned);
  struct Case {
    HumanBone role;
    const char* joint;
    Vec3 rest;
  } cases[] = {{HumanBone::Hips, "Hips", {0, 1, 0}}, {HumanBone::Spine, "Spine", {0, 0.2f, 0}},
               {HumanBone::Head, "Head", {0, 0.5f, 0}}};
  for (const Case& c : cases) {
    const ModelJoint* j = model->JointFor(c.role);
    ASSERT_NE(j, nullptr) << HumanBoneName(c.role);
    EXPECT_EQ(j->name, c.joint);
    EXPECT_NEAR(glm::length(j->restPosition - c.rest), 0.0f, 1e-5f) << c.joint;
  }
  EXPECT_EQ(model->JointFor(HumanBone::LeftFoot), nullptr);  // not in this skeleton
  // Vertices: glTF's -X corner is the game's +X; the weights sum to 1 and name the head joint.
  ASSERT_EQ(model->vertices.size(), 3u);
  ASSERT_EQ(model->indices.size(), 3u);
  EXPECT_NEAR(model->boundsMax.x, 0.2f, 1e-5f);
  EXPECT_NEAR(model->boundsMin.x, -0.2f, 1e-5f);
  // An index into the model's own joint list, which is also what the vertices' joint numbers are
  // compared with below.
  const int head = model->roleJoint[static_cast<int>(HumanBone::Head)];
  for (const ModelVertex& v : model->vertices) {
    EXPECT_NEAR(v.weights[0] + v.weights[1] + v.weights[2] + v.weights[3], 1.0f, 1e-5f);
    EXPECT_NEAR(v.color.g, 0.25f, 1e-5f);  // the material's base colour
    bool onHead = false;
    // Holds for all three corners, whose head weights are 1, 0.75 and 1. The slot is left open,
    // since an importer may order the influences as it likes.
    for (int k = 0; k < 4; ++k) onHead |= v.joints[k] == head && v.weights[k] > 0.5f;
    EXPECT_TRUE(onHead);
  }
  // The inverse bind of the head undoes its bind position.
  const Vec4 atHead = model->joints[static_cast<std::size_t>(head)].inverseBind * Vec4(0, 1.7f, 0, 1);
  EXPECT_NEAR(glm::length(Vec3(atHead)), 0.0f, 1e-5f);
}

TEST_F(GltfModelTest, ClipKeysAreInSecondsAndSampleBetweenKeys) {
  content.Write("models/figure.gltf", Fixture("Head"));
  auto model = Model::Load("models/figure.gltf", &skeleton->roles);
  ASSERT_NE(model, nullptr);
  const AnimationClip* nod = model->FindClip("nod");
  ASSERT_NE(nod, nullptr);
  EXPECT_EQ(model->FindClip("missing"), nullptr);
  EXPECT_NEAR(nod->duration, 1.5f, 1e-4f);
  // glTF's +90 degrees about +Y is -90 in the mirrored frame: the head turns to the figure's left.
  struct Case {
    // The last case, 9 s, lies far past the end of the clip and expects the values of the last
    // key, not a repeat from the start.
    float seconds;
    // At 0.25 s the head is halfway from the key at 0 to the one at 0.5, so 45 of the 90 degrees.
    // At 1 s it is halfway back.
    float yaw;     // degrees about +Y, game frame
    // Runs straight from 1 to 0.5 over 1.5 s: at 0.25 s it is 1 - 0.5 * 0.25 / 1.5 = 0.9167.
    float hipsY;   // metres
  } cases[] = {{0.0f, 0.0f, 1.0f}, {0.25f, -45.0f, 0.9167f}, {0.5f, -90.0f, 0.8333f},
               {1.0f, -45.0f, 0.6667f}, {1.5f, 0.0f, 0.5f}, {9.0f, 0.0f, 0.5f}};
  for (const Case& c : cases) {
    std::array<Quat, kHumanBoneCount> rot;
    // The outputs start from known values, so that a bone the clip does not move cannot pass or
    // fail on leftovers.
    rot.fill(kIdentity);
    std::uint32_t mask = 0;
    Vec3 hips{0.0f};
    bool movesHips = false;
    nod->Sample(c.seconds, rot, &mask, &hips, &movesHips);
    // The hips channel moves only the position; its rotation reads as the rest rotation.
    EXPECT_EQ(mask, (1u << static_cast<int>(HumanBone::Head)) | (1u << static_cast<int>(HumanBone::Hips))) << c.seconds;
    EXPECT_NEAR(AngleBetween(rot[static_cast<int>(HumanBone::Hips)], kIdentity), 0.0f, 1e-3f);
    EXPECT_TRUE(movesHips);
    // The yaw is read from where the turned forward vector points, which avoids comparing
    // quaternions, where q and -q are the same rotation. A turn of -90 degrees takes +Z to -X, and
    // atan2(-1, 0) gives -90.
    const Vec3 fwd = rot[static_cast<int>(HumanBone::Head)] * kForward;
    EXPECT_NEAR(glm::degrees(std::atan2(fwd.x, fwd.z)), c.yaw, 0.05f) << c.seconds;
    EXPECT_NEAR(hips.y, c.hipsY, 1e-3f) << c.seconds;
    EXPECT_NEAR(hips.x, -0.3f, 1e-5f) << "mirrored";
  }
}

// The figure with one change made to its description.
std::string Altered(const std::function<void(nlohmann::json&)>& change) {
  nlohmann::json doc = nlohmann::json::parse(Fixture("Head"));
  change(doc);
  return doc.dump();
}

TEST_F(GltfModelTest, FilesThatCannotBeUsedAreRefusedWithOneLine) {
  // Sound as glTF, but no node bears the name that the head role asks for, so it is the matching
  // of roles that fails.
  content.Write("models/renamed.gltf", Fixture("Skull"));
  content.Write("models/broken.gltf", "{\"asset\": {\"version\": \"2.0\"}, \"meshes\": [ oops");
  content.Write("models/garbage.glb", "glTF\x02\x00\x00\x00 not a binary container");
  // Accessor 0 holds the positions. 4000 corners of 12 bytes would need 48000 bytes where its view
  // has 36, and the load is expected to end with no triangles.
  content.Write("models/overrun.gltf", Altered([](nlohmann::json& d) { d["accessors"][0]["count"] = 4000; }));
  // The head takes the hips as its child, which closes a ring: 0, 1, 2 and back to 0.
  content.Write("models/cycle.gltf", Altered([](nlohmann::json& d) { d["nodes"][2]["children"] = {0}; }));
  content.Write("models/outside.gltf", Altered([](nlohmann::json& d) {
    // The new node gets index 4, and neither the scene nor another node lists it, so it is outside
    // the tree.
    d["nodes"].push_back({{"name", "Loose"}});
    // Still three joints, so the inverse bind matrices and the vertices' joint numbers keep
    // fitting and only the stray node is wrong.
    d["skins"][0]["joints"] = {0, 1, 4};
  }));
  content.Write("models/stray.gltf", Altered([](nlohmann::json& d) {
    // Read before the push below, the size is the index the new accessor is about to get.
    d["meshes"][0]["primitives"][0]["indices"] = d["accessors"].size();
    // Reads the position floats as 32-bit unsigned indices. The bits of -0.2f make 3192704205, far
    // beyond the three vertices.
    d["accessors"].push_back({{"bufferView", 0}, {"componentType", 5125}, {"count", 3}, {"type", "SCALAR"}});
  }));
  struct Case {
    const char* path;
    // Only the start of the message. For the two unparsable files it stops after the path, so the
    // wording of the reason is left free.
    const char* expected;
  } cases[] = {
      {"models/renamed.gltf", "models/renamed.gltf: no joint for the humanoid bone \"head\" (a node named \"Head\""},
      {"models/broken.gltf", "models/broken.gltf: "},
      {"models/garbage.glb", "models/garbage.glb: "},
      {"models/absent.gltf", "models/absent.gltf: no such file"},
      {"models/overrun.gltf", "models/overrun.gltf: no triangles"},
      {"models/cycle.gltf", "models/cycle.gltf: node 0 appears twice in the scene's tree"},
      {"models/outside.gltf", "models/outside.gltf: the skin names a joint \"Loose\" that is not a node"},
      {"models/stray.gltf", "models/stray.gltf: a triangle refers to vertex "},
  };
  for (const Case& c : cases) {
    LogCapture log;
    std::string error;
    EXPECT_EQ(Model::Load(c.path, &skeleton->roles, &error), nullptr) << c.path;
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    // The 2 stands for the ": " after the path, so a message with an empty reason fails.
    EXPECT_GT(error.size(), std::string(c.path).size() + 2) << "a reason follows the file: " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_EQ(log.Count(c.path), 1) << "one error line for " << c.path;
    // Together with the count above, this rules out a second error line that does not mention the
    // path.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
  }
}

TEST(GltfContentTest, TheGameCharactersCarryEveryRoleAndClip) {
  Model::ClearCache();
  HumanSkeleton::ClearCache();
  auto skeleton = HumanSkeleton::Load("skeletons/humanoid.json");
  ASSERT_NE(skeleton, nullptr);
  for (const char* file : {"models/soldier.gltf", "models/enemy.gltf"}) {
    std::string error;
    auto model = Model::Load(file, &skeleton->roles, &error);
    ASSERT_NE(model, nullptr) << error;
    // A negative index would mean that no joint plays the role.
    for (int r = 0; r < kHumanBoneCount; ++r) EXPECT_GE(model->roleJoint[r], 0) << file << " " << HumanBoneName(static_cast<HumanBone>(r));
    for (const char* clip : {"idle", "run", "cover", "aim", "fire", "reload", "hit", "death"}) {
      const AnimationClip* c = model->FindClip(clip);
      // Fatal, because the lines below read through the pointer.
      ASSERT_NE(c, nullptr) << file << " " << clip;
      EXPECT_GT(c->duration, 0.0f) << clip;
      EXPECT_FALSE(c->tracks.empty()) << clip;
    }
  }
  Model::ClearCache();
}

}  // namespace
}  // namespace peek
