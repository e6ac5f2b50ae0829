// Typed assets: a record loads by path, its name is the file's, and a bad record is refused with its place.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneFile.h"
#include "platform/core/TypeRegistry.h"
#include "tests/support/TempContent.h"

namespace peek {
namespace {

// Registers a record type and a component that refers to it, then loads JSON files written to a
// temporary content folder. One test goes through a scene, where the component's field holds the
// record's path and becomes a reference to the loaded record. The other calls LoadAsset directly
// and reads the error string. The types must be registered before anything is loaded, which SetUp
// does.
struct CrateRecord {
  std::string label;
  int weight = 0;
  std::vector<float> sizes;
  static void Describe(RecordBuilder<CrateRecord>& r) {
    r.Field("label", &CrateRecord::label).Field("weight", &CrateRecord::weight).Field("sizes", &CrateRecord::sizes);
  }
};

struct CrateUser : Component {
  AssetRef<CrateRecord> crate;
  static void Describe(TypeBuilder<CrateUser>& t) { t.Field("crate", &CrateUser::crate); }
};

class AssetTest : public ::testing::Test {
protected:
  void SetUp() override {
    World::Reset();
    RegisterRecord<CrateRecord>("CrateRecord");
    RegisterComponent<CrateUser>("CrateUser");
  }
  void Write(const std::string& name, const std::string& text) { content.Write(name, text); }
  // Paths given to Write are relative to this content folder, and the loaders are handed the same
  // relative paths.
  testing::TempContent content{"asset_test"};
};

TEST_F(AssetTest, RecordLoadsOnceAndIsSharedUnderItsFileName) {
  Write("records/Big Crate.json", R"({"type": "CrateRecord", "label": "big", "weight": 40, "sizes": [1, 2.5]})");
  Write("scene.json", R"({"objects": [
    {"name": "A", "components": [{"type": "CrateUser", "crate": "records/Big Crate.json"}]},
    {"name": "B", "components": [{"type": "CrateUser", "crate": "records/Big Crate.json"}]}]})");
  ObjectBatch batch;
  nlohmann::json settings;
  std::string error;
  // Building only fills the batch; Commit then puts its objects into the world, where Find looks
  // them up.
  ASSERT_TRUE(BuildSceneFile("scene.json", batch, settings, &error)) << error;
  World::Get().Commit(batch);
  const auto& a = World::Get().Find("A")->GetComponent<CrateUser>()->crate;
  const auto& b = World::Get().Find("B")->GetComponent<CrateUser>()->crate;
  ASSERT_TRUE(a);
  // The name drops folder and extension, so "records/Big Crate.json" gives "Big Crate",
  // independent of the record's own label "big".
  EXPECT_EQ(a.name, "Big Crate");
  EXPECT_EQ(a->label, "big");
  EXPECT_EQ(a->weight, 40);
  EXPECT_EQ(a->sizes, (std::vector<float>{1.0f, 2.5f}));
  // Compares addresses, not contents: two equal copies of the record would fail here.
  EXPECT_EQ(a.get(), b.get());
}

TEST_F(AssetTest, BadRecordsAreRefusedWithTheirPlace) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {R"({"type": "Other", "label": "x"})", "expected \"type\": \"CrateRecord\""},
      {R"({"type": "CrateRecord", "colour": 1})", "/colour: unknown field \"colour\" of CrateRecord"},
      {R"({"type": "CrateRecord", "weight": "heavy"})", "/weight: expected an int"},
      {R"({"type": "CrateRecord", )", "syntax error"},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Each case has its own file, bad0 to bad3, so the path searched for in the error can only
    // belong to this case.
    std::string path = "records/bad" + std::to_string(i++) + ".json";
    Write(path, c.text);
    std::string error;
    AssetRef<CrateRecord> ref = LoadAsset<CrateRecord>(path, &error);
    EXPECT_FALSE(ref);
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace peek
