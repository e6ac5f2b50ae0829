// Run-time state declared read-only: content and script values for it are refused with one line, while its
// value is still read by name (what scenario expectations use) and copied by clones.
#include <gtest/gtest.h>

#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/data/Spawning.h"
#include "tests/support/TempContent.h"

namespace peek {
namespace {

// Uses a component with one authored field and two read-only ones to show which routes may change
// run-time state. Scene files and FieldInfo::Read are refused, while C++ code assigns the members
// directly and Instantiate copies them. The first test runs a table of scenes through the loader;
// the second works on a live component and its type information, with no file involved.
struct HeatGauge : Component {
  float limit = 1.0f;  // authored
  float heat = 0.0f;   // run-time state
  int shots = 0;       // run-time state
  static void Describe(TypeBuilder<HeatGauge>& t) {
    // ReadOnly applies to the Field just before it. limit has only a range, so content may still
    // set it.
    t.Field("limit", &HeatGauge::limit)
        .Range(0, 10)
        .Field("heat", &HeatGauge::heat)
        .ReadOnly()
        .Field("shots", &HeatGauge::shots)
        .ReadOnly();
  }
};

class ReadOnlyFieldTest : public ::testing::Test {
protected:
  void SetUp() override {
    World::Reset();
    RegisterComponent<HeatGauge>("HeatGauge");
  }
  void TearDown() override { World::Reset(); }
  testing::TempContent content{"read_only_field_test"};
};

TEST_F(ReadOnlyFieldTest, ContentCannotSetRunTimeState) {
  struct Case {
    const char* fields;
    const char* problem;  // empty: loads
  } cases[] = {
      {R"("limit": 4)", ""},
      {R"("heat": 0.5)", "/Gauge/components/0/heat: \"heat\" is run-time state and cannot be set"},
      {R"("limit": 2, "shots": 3)", "/shots: \"shots\" is run-time state and cannot be set"},
      {R"("fields": {"heat": 0})", "/fields/heat: \"heat\" is run-time state and cannot be set"},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    // The rows share the object name "Gauge", and a refused row expects to find none, so each
    // starts with an empty world.
    World::Reset();
    const std::string file = "scenes/gauge" + std::to_string(i++) + ".json";
    const std::string text =
        std::string(R"({"objects": [{"name": "Gauge", "components": [{"type": "HeatGauge", )") + c.fields + "}]}]}";
    std::string error;
    const bool loaded = content.LoadScene(text, &error, file);
    if (*c.problem == '\0') {
      EXPECT_TRUE(loaded) << error;
      continue;
    }
    EXPECT_FALSE(loaded);
    EXPECT_EQ(World::Get().Find("Gauge"), nullptr) << "a refused scene leaves nothing behind";
    // One read-only field is enough to refuse the scene: in the third row limit 2 is within its
    // range, yet shots stops the load. Even heat 0, equal to the default, is refused.
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
  }
}

TEST_F(ReadOnlyFieldTest, StateIsReadByNameAndCopiedByClonesButNotWritten) {
  SceneObject* o = World::Get().CreateObject("Gauge");
  auto* gauge = o->AddComponent<HeatGauge>();
  gauge->heat = 0.75f;
  gauge->shots = 4;
  const TypeInfo* type = gauge->typeInfo();
  ASSERT_NE(type, nullptr);

  const FieldInfo* heat = type->FindField("heat");
  ASSERT_NE(heat, nullptr);
  EXPECT_TRUE(heat->readOnly);
  EXPECT_FALSE(type->FindField("limit")->readOnly);
  // The direction is seen from the JSON side: write turns the member into a JSON value and leaves
  // the component alone, whereas Read takes JSON into the component.
  EXPECT_FLOAT_EQ(heat->write(*gauge).get<float>(), 0.75f);
  EXPECT_EQ(type->FindField("shots")->write(*gauge).get<int>(), 4);

  // What a script's "set" step does: refused, the value kept.
  LoadContext ctx;
  // The context carries the file name in and the error text out; Read itself only returns false.
  ctx.file = "script";
  EXPECT_FALSE(heat->Read(*gauge, nlohmann::json(0.1), ctx));
  EXPECT_NE(ctx.error.find("\"heat\" is run-time state and cannot be set"), std::string::npos) << ctx.error;
  // The refusal comes before any assignment, so 0.75 stays and 0.1 is dropped.
  EXPECT_FLOAT_EQ(gauge->heat, 0.75f);

  SceneObject* copy = Instantiate(*o, Vec3(0.0f), kIdentity);
  ASSERT_NE(copy, nullptr);
  auto* copied = copy->GetComponent<HeatGauge>();
  ASSERT_NE(copied, nullptr);
  // The copy has the source's 0.75 and 4 rather than the defaults 0 and 0, so cloning must not be
  // subject to the refusal that Read applies.
  EXPECT_FLOAT_EQ(copied->heat, 0.75f);
  EXPECT_EQ(copied->shots, 4);
}

}  // namespace
}  // namespace peek
