// Controller files: bad ones are refused with the place of the problem; the game's own controllers load
// and carry the parameters and states the game code names.
#include <gtest/gtest.h>

#include "platform/anim/AnimatorController.h"

namespace peek {
namespace {

// One controller that must be refused. The text has to be valid JSON, since a syntax error would
// throw in the test body before the controller parser sees it.
struct BadCase {
  const char* json;
  // Matched as a substring of the error, so a row can give part of the wording or a path such as
  // layers/0/states/0/pose, which also pins down the place reported.
  const char* problem;
};

class AnimControllerFile : public ::testing::TestWithParam<BadCase> {};

// A row should break one rule only, or another check may answer first. The row with the unknown
// state "T" sets hasExitTime for this reason: without it the transition would also lack a
// condition or an exit time.
TEST_P(AnimControllerFile, IsRefusedWithThePlace) {
  std::string err;
  // The path is only a label for the message here; the controller comes from the row's text.
  auto c = AnimatorController::Parse(nlohmann::json::parse(GetParam().json), "anim/bad.json", &err);
  EXPECT_FALSE(c);
  EXPECT_NE(err.find("anim/bad.json"), std::string::npos) << err;
  EXPECT_NE(err.find(GetParam().problem), std::string::npos) << err;
}

// Names count from zero, so the "moonwalk" row is Case6. A row added in the middle renumbers those
// after it.
INSTANTIATE_TEST_SUITE_P(
    AnimBadFiles, AnimControllerFile,
    ::testing::Values(
        BadCase{R"({"layers": []})", "needs a list of layers"},
        BadCase{R"({"parameters": [{"name": "a", "type": "vector"}], "layers": [{"states": [{"name": "S"}]}]})",
                "unknown parameter type"},
        BadCase{R"({"layers": [{"states": [{"name": "S", "transitions": [{"to": "T", "hasExitTime": true}]}]}]})",
                "unknown state \"T\""},
        BadCase{R"({"layers": [{"states": [{"name": "S", "transitions": [{"to": "S"}]}]}]})",
                "needs a condition or an exit time"},
        BadCase{R"({"parameters": [{"name": "f", "type": "float"}], "layers": [{"states": [{"name": "S",
                   "transitions": [{"to": "S", "conditions": [{"parameter": "f", "mode": "if"}]}]}]}]})",
                "does not fit"},
        BadCase{R"({"parameters": [{"name": "f", "type": "float"}], "layers": [{"states": [{"name": "S",
                   "transitions": [{"to": "S", "conditions": [{"parameter": "f", "mode": "equals"}]}]}]}]})",
                "floats take"},
        BadCase{R"({"layers": [{"states": [{"name": "S", "pose": "moonwalk"}]}]})", "layers/0/states/0/pose"},
        BadCase{R"({"layers": [{"states": [{"name": "S", "duration": 0}]}]})", "duration must be > 0"},
        BadCase{R"({"layers": [{"states": [{"name": "S", "events": [{"time": 2, "method": "M"}]}]}]})",
                "event time"},
        BadCase{R"({"layers": [{"defaultState": "X", "states": [{"name": "S"}]}]})", "unknown default state"},
        BadCase{R"({"layers": [{"states": [{"name": "S"}, {"name": "S"}]}]})", "given twice"}),
    // Readable, stable test names: the case index (the default prints the case's bytes).
    [](const ::testing::TestParamInfo<BadCase>& param) { return "Case" + std::to_string(param.index); });

// Names that must be present in one controller file; further parameters or states in the file do
// not fail the test.
struct Expected {
  const char* file;
  std::vector<std::string> parameters;
  // Zero-based index of the one layer searched for the states: 3 requires at least four layers.
  int layer;
  std::vector<std::string> states;
};

TEST(AnimGameControllers, CarryTheNamesTheGameUses) {
  const Expected cases[] = {
      {"anim/soldier.json",
       {"Speed", "H", "Weapon", "ChangeWeapon", "Shooting", "Reload", "Aim", "Cover", "BlockedAim", "Crouch",
        "Grounded", "die"},
       0,
       {"Idle", "Run", "Cover", "Die"}},
      {"anim/cover_enemy.json", {"Speed", "IsInCover", "shoot", "reload", "die"}, 0, {"firing rifle"}},
      {"anim/ai_enemy.json",
       {"Speed", "AngularSpeed", "H", "V", "Weapon", "ChangeWeapon", "Hit", "Shooting", "Reload", "Strafe", "Aim",
        "Crouch"},
       3,
       {"No hit"}},
  };
  for (const Expected& e : cases) {
    std::string err;
    auto c = AnimatorController::Load(e.file, &err);
    // Stops the whole test, so files later in the table go unchecked after a failed load.
    ASSERT_TRUE(c) << err;
    for (const std::string& p : e.parameters) EXPECT_GE(c->FindParameter(p), 0) << e.file << " " << p;
    // Must come before the loop below, which indexes the layers without a check of its own.
    ASSERT_GT(static_cast<int>(c->layers.size()), e.layer) << e.file;
    for (const std::string& s : e.states) {
      bool found = false;
      for (const AnimatorState& st : c->layers[e.layer].states) found = found || st.name == s;
      EXPECT_TRUE(found) << e.file << " " << s;
    }
  }
  // Loaded again because the loop's controllers went out of scope with each pass.
  auto soldier = AnimatorController::Load("anim/soldier.json");
  ASSERT_TRUE(soldier);
  EXPECT_TRUE(soldier->layers[0].ikPass);
}

TEST(AnimGameControllers, FieldCodecRefusesAMissingController) {
  LoadContext ctx;
  ctx.file = "scenes/x.json";
  ControllerRef ref;
  EXPECT_FALSE(FieldCodec<ControllerRef>::Read(nlohmann::json("anim/nope.json"), ref, ctx));
  EXPECT_NE(ctx.error.find("anim/nope.json"), std::string::npos) << ctx.error;
  // A fresh context keeps the first read's error out of this one's failure message.
  LoadContext ok;
  EXPECT_TRUE(FieldCodec<ControllerRef>::Read(nlohmann::json("anim/soldier.json"), ref, ok)) << ok.error;
  EXPECT_TRUE(ref);
}

}  // namespace
}  // namespace peek
