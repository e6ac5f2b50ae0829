// Scene files load whole or not at all; a bad one is refused with its file, the place in it and the problem.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/Content.h"
#include "platform/data/SceneFile.h"
#include "platform/core/TypeRegistry.h"
#include "tests/support/TempContent.h"

namespace peek {
namespace {

// Writes small JSON texts as content files, runs them through the scene and project loaders, and
// checks either the World that results or the error text. Scene tests mostly go through Load,
// which builds into a batch and commits it only on success, so a refused file must leave the World
// unchanged. Door offers an int, a float, a string, an enum and two kinds of reference for those
// texts to get right or wrong. The World is shared, so SetUp resets it, and tests that load
// repeatedly reset it again where a leftover object would hide a result.
enum class Swing { In, Out };
}  // namespace
// The unnamed namespace closes around this because a template can be specialised only from a
// namespace that encloses it. The names stand in enumerator order, and their count sets the valid
// indices, 0..1, so a scene value of 2 is refused.
template <> struct EnumNames<Swing> { static constexpr const char* names[] = {"In", "Out"}; };
namespace {

struct Door : Component {
  int code = 0;
  Swing swing = Swing::In;
  float width = 1.0f;
  std::string label;
  Ref<SceneObject> frame;
  // Written in a scene as an object's path, like frame, but resolved to the Door on that object;
  // an object without one is an error.
  Ref<Door> twin;
  static void Describe(TypeBuilder<Door>& t) {
    // These strings are the keys a scene may use for a Door. A key that is not listed, such as
    // "colour", is refused as unknown.
    t.Field("code", &Door::code).Field("width", &Door::width).Field("label", &Door::label)
        .Field("frame", &Door::frame).Field("twin", &Door::twin)
        .Field("swing", &Door::swing);
  }
};

class SceneFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    World::Reset();
    // Scene texts name the component by this string; an unregistered name such as "Window" is an
    // error.
    RegisterComponent<Door>("Door");
  }
  void Write(const std::string& name, const std::string& text) { content.Write(name, text); }
  // On failure the batch goes out of scope uncommitted and error holds the reason. The scene's
  // settings are read but dropped, since no test here looks at them.
  bool Load(const std::string& name, std::string* error) {
    ObjectBatch batch;
    nlohmann::json settings;
    bool ok = BuildSceneFile(name, batch, settings, error);
    if (ok) World::Get().Commit(batch);
    return ok;
  }
  testing::TempContent content{"scene_test"};
};

TEST_F(SceneFileTest, GoodSceneResolvesForwardReferences) {
  // A comes first but points at B and at B's child Frame, so its references can be resolved only
  // once the later objects are known.
  Write("good.json", R"({"objects": [
    {"name": "A", "components": [{"type": "Door", "code": 7, "label": "front", "frame": "B/Frame", "twin": "B"}]},
    {"name": "B", "position": [1, 2, 3], "components": [{"type": "Door"}], "children": [{"name": "Frame"}]}
  ]})");
  std::string error;
  ASSERT_TRUE(Load("good.json", &error)) << error;
  World& w = World::Get();
  Door* a = w.Find("A")->GetComponent<Door>();
  EXPECT_EQ(a->code, 7);
  EXPECT_EQ(a->label, "front");
  EXPECT_EQ(a->frame.Get(), w.Find("B/Frame"));
  EXPECT_EQ(a->twin.Get(), w.Find("B")->GetComponent<Door>());
  EXPECT_FLOAT_EQ(w.Find("B")->transform().position().y, 2.0f);
}

// The name doubles as the file name, so "type" is written to type.json. The text is a std::string
// because the deep case is assembled at run time.
struct BadCase {
  const char* name;
  std::string text;
  const char* expected;  // fragment of the one error line
};

// Deeper than any content file: refused before anything walks it.
constexpr std::size_t kDeep = 300;

TEST_F(SceneFileTest, BadFilesAreRefusedWithFilePlaceAndProblem) {
  // A place reads as index, then object name, then component index and key. The number cases sit
  // at different limits: 1e400 exceeds a double, 1e39 fits a double but exceeds the largest float
  // (about 3.4e38), and 1e300 is a valid double that no int can hold.
  const BadCase cases[] = {
      {"syntax", R"({"objects": [ {"name": "A",, } ]})", "syntax error"},
      {"type", R"({"objects": [{"name": "A", "components": [{"type": "Window"}]}]})",
       "/objects/0/A/components/0/type: unknown component type \"Window\""},
      {"field", R"({"objects": [{"name": "A", "components": [{"type": "Door", "colour": 1}]}]})",
       "/objects/0/A/components/0/colour: unknown field \"colour\" of Door"},
      {"value", R"({"objects": [{"name": "A", "components": [{"type": "Door", "code": "seven"}]}]})",
       "/objects/0/A/components/0/code: expected an int, got a string"},
      {"dangling", R"({"objects": [{"name": "A", "components": [{"type": "Door", "frame": "Nowhere"}]}]})",
       "/objects/0/A/components/0/frame: dangling reference \"Nowhere\""},
      {"wrongcomp", R"({"objects": [{"name": "A", "components": [{"type": "Door", "twin": "B"}]}, {"name": "B"}]})",
       "has no Door"},
      {"key", R"({"objects": [{"name": "A", "colour": 3}]})", "unknown object key \"colour\""},
      {"layer", R"({"objects": [{"name": "A", "layer": "Nope"}]})", "unknown layer \"Nope\""},
      {"huge", R"({"objects": [{"name": "A", "components": [{"type": "Door", "code": 1e300}]}]})",
       "/objects/0/A/components/0/code: expected an int, got a number"},
      {"member", R"({"objects": [{"name": "A", "components": [{"type": "Door", "swing": 2}]}]})",
       "/objects/0/A/components/0/swing: enumeration index 2 is out of 0..1"},
      {"settings", R"({"settings": 5, "objects": []})", "/settings: expected an object"},
      // Numbers beyond a double stop the parser; beyond a float they would read as infinity.
      {"overdouble", R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})", "number overflow parsing '1e400'"},
      {"overfloat", R"({"objects": [{"name": "A", "position": [1e39, 0, 0]}]})", "does not fit a float"},
      {"floatfield", R"({"objects": [{"name": "A", "components": [{"type": "Door", "width": -1e300}]}]})",
       "/objects/0/A/components/0/width: number -1e+300 does not fit a float"},
      {"deep", std::string(kDeep, '[') + std::string(kDeep, ']'), "nested more than 256 levels deep"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = std::string(c.name) + ".json";
    Write(file, c.text);
    std::size_t before = World::Get().ObjectCount();
    std::string error;
    EXPECT_FALSE(Load(file, &error));
    EXPECT_NE(error.find(file), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_EQ(World::Get().ObjectCount(), before);  // nothing half-loaded
  }
}

// The layer index 4294967304 is 2^32 + 8, so cutting it to 32 bits would turn it into a plausible
// 8. It has to be refused, not wrapped.
TEST_F(SceneFileTest, ProjectAndBuildFilesThatCannotBeReadStopTheStart) {
  struct Case {
    const char* name;
    const char* project;  ///< nullptr: no project file
    const char* build;
    const char* expected;
  } cases[] = {
      {"project not JSON", "layers: 8 = Terrain", R"({"scenes": []})", "project.json: byte 1: syntax error"},
      {"project a list", "[8, \"Terrain\"]", R"({"scenes": []})", "project.json: /: expected an object"},
      {"layer index wraps", R"({"layers": {"4294967304": "Terrain"}})", R"({"scenes": []})",
       "/layers/4294967304: not a free layer index"},
      {"empty layer index", R"({"layers": {"": "Terrain"}})", R"({"scenes": []})", "/layers/: not a free layer index"},
      {"weight beyond a double", nullptr, R"({"scenes": [{"name": "a", "file": "a.json", "weight": 1e400}]})",
       "build.json: number overflow parsing '1e400'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World::Reset();
    // A row without a project file would otherwise read the one left by the row before. Removing a
    // file that does not exist is not an error.
    std::filesystem::remove(content.dir() / "project.json");
    if (c.project) Write("project.json", c.project);
    Write("build.json", c.build);
    std::string error;
    EXPECT_FALSE(Content::LoadProject(&error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
  // Without a project file the build list alone is enough.
  std::filesystem::remove(content.dir() / "project.json");
  // No a.json is written here, so the list must load without opening the scenes it names.
  Write("build.json", R"({"scenes": [{"name": "a", "file": "a.json"}]})");
  std::string error;
  EXPECT_TRUE(Content::LoadProject(&error)) << error;
}

TEST_F(SceneFileTest, UnknownSceneNameLeavesTheWorldAsItWas) {
  Write("build.json", R"({"scenes": [{"name": "one", "file": "one.json"}]})");
  Write("one.json", R"({"objects": [{"name": "Only"}]})");
  std::string error;
  ASSERT_TRUE(Content::LoadProject(&error)) << error;
  InstallSceneBuilder(World::Get());
  ASSERT_TRUE(World::Get().LoadSceneNow("one"));
  // Capturing starts after the good load, so the error found below can come only from asking for
  // "two".
  LogCapture log;
  EXPECT_FALSE(World::Get().LoadSceneNow("two"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"two\""));
  EXPECT_NE(World::Get().Find("Only"), nullptr);
  World::Get().LoadScene(0);
  // LoadScene gets a step before its result is read, while LoadSceneNow is checked straight after
  // the call.
  World::Get().Step(0.01f);
  EXPECT_EQ(World::Get().activeSceneIndex(), 0);
}

// A reload of an unchanged file skips its parse; an edit between loads must show, and a broken edit must be
// refused rather than answered from the earlier parse.
TEST_F(SceneFileTest, ReloadsFollowEditsOfTheFile) {
  const auto scene = [](int code) {
    return R"({"objects": [{"name": "A", "components": [{"type": "Door", "code": )" + std::to_string(code) + "}]}]}";
  };
  std::string error;
  // The repeated 3 is the unchanged file; 4 and the return to 3 are edits. All the texts have the
  // same length, so file size alone cannot reveal an edit.
  for (int code : {3, 3, 4, 3}) {
    World::Reset();
    Write("edit.json", scene(code));
    ASSERT_TRUE(Load("edit.json", &error)) << error;
    EXPECT_EQ(World::Get().Find("A")->GetComponent<Door>()->code, code);
  }
  // Without this reset the A from the last good load would still be found below.
  World::Reset();
  Write("edit.json", R"({"objects": [ {"name": "A",, } ]})");
  EXPECT_FALSE(Load("edit.json", &error));
  EXPECT_NE(error.find("syntax error"), std::string::npos) << error;
  EXPECT_EQ(World::Get().Find("A"), nullptr);
}

}  // namespace
}  // namespace peek
