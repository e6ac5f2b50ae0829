// Ranges declared with a field: components and records whose values lie outside are refused whole, with
// one line naming the file, the place and the field; values inside (bounds included) load unchanged.
#include <gtest/gtest.h>

#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/data/Assets.h"
#include "tests/support/TempContent.h"

namespace peek {
namespace {

// Declares ranges of each form on a test component and a test record, then feeds both with JSON
// tables of good and bad values. Component rows are wrapped into a scene and loaded through the
// content folder, while record rows are written as files and loaded with LoadAsset. One further
// test reads accepted values back and looks at the range kept in the type information. The world
// is reset around each test, and the types are registered after the reset.
struct RangedDial : Component {
  float radius = 1.0f;
  int count = 2;
  Vec3 extent{1.0f};
  float free = 0.0f;
  float gap = 1.0f;
  static void Describe(TypeBuilder<RangedDial>& t) {
    // Range and RangeAbove apply to the Field named just before them, so moving a line in this
    // chain moves the limit to another field. free has no range and takes even -1e30.
    t.Field("radius", &RangedDial::radius)
        .Range(0, 50)
        .Field("count", &RangedDial::count)
        .Range(0, kNoLimit)
        .Field("extent", &RangedDial::extent)
        .Range(0, 10)
        .Field("free", &RangedDial::free)
        .Field("gap", &RangedDial::gap)
        .RangeAbove(0, 5);
  }
};

struct RangedPrice {
  int cost = 0;
  float rate = 1.0f;
  static void Describe(RecordBuilder<RangedPrice>& r) {
    // kNoLimit leaves the upper side open: cost accepts 2147483647, the largest 32-bit int, and
    // its range is worded ">= 0".
    r.Field("cost", &RangedPrice::cost).Range(0, kNoLimit).Field("rate", &RangedPrice::rate).Range(-1, 1);
  }
};

class FieldRangeTest : public ::testing::Test {
protected:
  void SetUp() override {
    World::Reset();
    RegisterComponent<RangedDial>("RangedDial");
    RegisterRecord<RangedPrice>("RangedPrice");
  }
  void TearDown() override { World::Reset(); }
  testing::TempContent content{"field_range_test"};
};

TEST_F(FieldRangeTest, ComponentValuesOutsideTheirRangeRefuseTheScene) {
  // RangeAbove excludes the lower bound and includes the upper one: for gap, 1e-9 and 5 load,
  // while 0 and 5.5 are refused. Range includes both, so radius 0 and 50 load and 50.01 does not.
  // A value of the wrong type is reported as such, with no mention of a range.
  struct Case {
    const char* fields;
    const char* problem;  // empty: loads
  } cases[] = {
      {R"("radius": 0, "count": 0, "extent": [0, 10, 5])", ""},
      {R"("radius": 50, "free": -1e30)", ""},
      {R"("gap": 5)", ""},
      {R"("gap": 1e-9)", ""},
      {R"("gap": 0)", "/gap: \"gap\" 0 is out of its range > 0 and <= 5"},
      {R"("gap": 5.5)", "/gap: \"gap\" 5.5 is out of its range > 0 and <= 5"},
      {R"("radius": -0.5)", "/Dial/components/0/radius: \"radius\" -0.5 is out of its range 0..50"},
      {R"("radius": 50.01)", "/radius: \"radius\" 50.01 is out of its range 0..50"},
      {R"("count": -1)", "/count: \"count\" -1 is out of its range >= 0"},
      {R"("extent": [1, -2, 3])", "/extent: \"extent\" component 1 (-2) is out of its range 0..10"},
      {R"("fields": {"radius": 99})", "/fields/radius: \"radius\" 99 is out of its range 0..50"},
      {R"("radius": "far")", "/radius: expected a number"},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    // Every row names its object "Dial", so the object of a row that loaded must be gone before
    // the next row is checked.
    World::Reset();
    const std::string file = "scenes/dial" + std::to_string(i++) + ".json";
    const std::string text =
        std::string(R"({"objects": [{"name": "Dial", "components": [{"type": "RangedDial", )") + c.fields + "}]}]}";
    std::string error;
    const bool loaded = content.LoadScene(text, &error, file);
    if (*c.problem == '\0') {
      EXPECT_TRUE(loaded) << error;
      continue;
    }
    EXPECT_FALSE(loaded);
    EXPECT_EQ(World::Get().Find("Dial"), nullptr) << "a refused scene leaves nothing behind";
    // The message holds the full path on disk, the content folder followed by the scene's relative
    // name.
    EXPECT_NE(error.find(content.dir().string() + "/" + file), std::string::npos) << error;
    // Values may also sit in a nested "fields" object; the place then says so, as in
    // /fields/radius.
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
  }
}

TEST_F(FieldRangeTest, InRangeValuesAreReadUnchanged) {
  std::string error;
  ASSERT_TRUE(content.LoadScene(
      R"({"objects": [{"name": "Dial", "components": [{"type": "RangedDial", "radius": 12.5, "count": 7, "extent": [0.5, 2, 10]}]}]})",
      &error))
      << error;
  const RangedDial* d = World::Get().Find("Dial")->GetComponent<RangedDial>();
  EXPECT_FLOAT_EQ(d->radius, 12.5f);
  EXPECT_EQ(d->count, 7);
  EXPECT_FLOAT_EQ(d->extent.z, 10.0f);
  // The declared range stays with the field's type information. It is optional, so it must be
  // tested before use: radius words its range as "0..50", free has none.
  const FieldInfo* radius = d->typeInfo()->FindField("radius");
  ASSERT_TRUE(radius->range.has_value());
  EXPECT_EQ(radius->range->Text(), "0..50");
  EXPECT_FALSE(d->typeInfo()->FindField("free")->range.has_value());
}

TEST_F(FieldRangeTest, RecordValuesOutsideTheirRangeRefuseTheRecord) {
  struct Case {
    const char* text;
    const char* problem;  // empty: loads
  } cases[] = {
      {R"({"type": "RangedPrice", "cost": 0, "rate": -1})", ""},
      {R"({"type": "RangedPrice", "cost": 2147483647, "rate": 1})", ""},
      {R"({"type": "RangedPrice", "cost": -300})", "/cost: \"cost\" -300 is out of its range >= 0"},
      {R"({"type": "RangedPrice", "rate": 1.5})", "/rate: \"rate\" 1.5 is out of its range -1..1"},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A path of its own for each row, so no row can be answered with a record loaded for an
    // earlier one.
    const std::string path = "records/price" + std::to_string(i++) + ".json";
    content.Write(path, c.text);
    std::string error;
    AssetRef<RangedPrice> ref = LoadAsset<RangedPrice>(path, &error);
    if (*c.problem == '\0') {
      EXPECT_TRUE(ref) << error;
      continue;
    }
    EXPECT_FALSE(ref);
    EXPECT_NE(error.find(path), std::string::npos) << error;
    // A record has no object or component around it, so its place starts at the field: /cost.
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace peek
