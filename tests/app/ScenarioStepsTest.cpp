// The scenario steps and conditions that reach into the world by name: sending a named message with an
// argument, an object's absence and children, a component's enabled flag, the time scale, sounds played.
#include <gtest/gtest.h>

#include "app/scenario/ScenarioRunner.h"
#include "health/DamageInfo.h"
#include "platform/audio/Audio.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "tests/app/ScriptedWorldFixture.h"

namespace peek {
namespace {

using nlohmann::json;

// Drives a small scene through scripted steps and checks both the world's answers and the messages
// of steps that fail. The probe component stores what it receives by message or call, and later
// steps read its fields back by name. Its other methods cause the effects that conditions watch
// for: a sound, an object's removal, a component switched off. The fixture registers the probe
// before loading the scene that uses it, and each script's steps share one world, so their order
// matters.
struct StepProbe : Component {
  float damage = 0.0f;
  Vec3 location{0.0f};
  Ref<SceneObject> origin;
  Ref<SceneObject> struck;  ///< object of the hit record's collider
  int value = 0;

  // Copies the hit into plain fields, since a condition can read registered fields but not the
  // argument of a past message.
  void HitCallback(const DamageInfo& d) {
    damage = d.damage;
    location = d.location;
    origin = d.origin;
    // The body part is a collider, while scripts name objects, so its owner is stored. A hit
    // without a body part clears the reference instead of keeping the one from an earlier hit.
    struck.Reset(d.bodyPart ? &d.bodyPart->owner() : nullptr);
  }
  void SetValue(int v) { value = v; }
  void Chirp() {
    // Static, so that the pointer given to the audio code stays valid after the method returns.
    static AudioClip clip = [] {
      AudioClip c;
      c.name = "sounds/chirp.wav";
      return c;
    }();
    // Plays at the object's own position, which the scene puts at [2, 0, 0]. That is why "near"
    // [2, 0, 0] within 0.1 finds the sound and "near" [9, 0, 0] does not.
    Audio::PlayClipAtPoint(&clip, transform().position());
  }
  void Vanish() { World::Get().Destroy(World::Get().Find("Doomed")); }
  // The delay of half a second leaves a moment in which the object still exists: the step right
  // after the call expects it, and "until" then has one second to see it go.
  void VanishLater() { World::Get().Destroy(World::Get().Find("Doomed"), 0.5f); }
  void DisableSelf() { SetEnabled(false); }

  // "send" and "call" find methods by these names, and "expect" finds fields by them.
  static void Describe(TypeBuilder<StepProbe>& t) {
    t.Field("damage", &StepProbe::damage).Field("location", &StepProbe::location).Field("origin", &StepProbe::origin)
        .Field("struck", &StepProbe::struck).Field("value", &StepProbe::value)
        .Method("HitCallback", &StepProbe::HitCallback).Method("SetValue", &StepProbe::SetValue)
        .Method("Chirp", &StepProbe::Chirp).Method("Vanish", &StepProbe::Vanish)
        .Method("VanishLater", &StepProbe::VanishLater).Method("DisableSelf", &StepProbe::DisableSelf);
  }
};

// "Part" carries the collider but no probe, so a message sent to it reaches the probe on "Target"
// only when it travels upwards. "Doomed" has no components at all and so receives nothing.
// "Target" has exactly two children, which the counts below rely on.
constexpr const char* kScene = R"({"objects": [
  {"name": "Target", "position": [2, 0, 0], "components": [{"type": "StepProbe"}], "children": [
    {"name": "Part", "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]},
    {"name": "Other"}]},
  {"name": "Doomed"}]})";

class ScenarioStepsTest : public testing::ScriptedWorldFixture {
 protected:
  ScenarioStepsTest() : ScriptedWorldFixture("scenario_steps", "probe.json") {}

  // The type has to be registered after the world starts and before the scene is read, as the
  // scene names "StepProbe".
  void SetUp() override {
    ScriptedWorldFixture::SetUp();
    RegisterComponent<StepProbe>("StepProbe");
    std::string error;
    ASSERT_TRUE(content.LoadScene(kScene, &error)) << error;
  }
};

// The hit is sent to "Target/Part" and climbs to the probe on the parent. In its argument the
// objects are given by name, and the probe's "origin" and "struck" then compare equal to those
// same names. The last "send" goes to an object with no receiver and passes only because it is
// marked optional.
TEST_F(ScenarioStepsTest, StepsAndConditionsReadAndDriveTheWorld) {
  // "Doomed" is needed as the hit's origin, so it is removed only after those checks. Two chirps
  // give a count of 2, and "clear_sounds" brings the sound back to absent. "chir" must stay
  // absent: a clip's name is matched whole, not by its beginning.
  json steps = json::parse(R"([
    {"do": "send", "object": "Target/Part", "message": "HitCallback", "upwards": true,
     "arg": {"location": [1, 2, 3], "direction": [0, 0, 1], "damage": 40, "bodyPart": "Target/Part", "origin": "Doomed"}},
    {"do": "expect", "object": "Target", "component": "StepProbe", "field": "damage", "equals": 40},
    {"do": "expect", "object": "Target", "component": "StepProbe", "field": "location", "equals": [1, 2, 3]},
    {"do": "expect", "object": "Target", "component": "StepProbe", "field": "origin", "equals": "Doomed"},
    {"do": "expect", "object": "Target", "component": "StepProbe", "field": "struck", "equals": "Target/Part"},
    {"do": "send", "object": "Target", "message": "SetValue", "arg": 7, "receivers": 1},
    {"do": "expect", "object": "Target", "component": "StepProbe", "field": "value", "equals": 7},
    {"do": "send", "object": "Doomed", "message": "SetValue", "arg": 1, "optional": true},

    {"do": "expect", "object": "Target", "children": 2},
    {"do": "expect", "object": "Target", "children": {"at_least": 1, "at_most": 2}},
    {"do": "expect", "object": "Target/Other", "children": 0},

    {"do": "expect", "object": "Doomed", "gone": false},
    {"do": "expect", "object": "Nobody", "gone": true},
    {"do": "call", "object": "Target", "component": "StepProbe", "method": "VanishLater"},
    {"do": "expect", "object": "Doomed", "gone": false},
    {"do": "until", "object": "Doomed", "gone": true, "timeout": 1},

    {"do": "expect", "object": "Target", "component": "StepProbe", "enabled": true},
    {"do": "call", "object": "Target", "component": "StepProbe", "method": "DisableSelf"},
    {"do": "expect", "object": "Target", "component": "StepProbe", "enabled": false},

    {"do": "expect", "time_scale": 1},
    {"do": "time_scale", "value": 0.5},
    {"do": "expect", "time_scale": 0.5},
    {"do": "expect", "time_scale": {"at_least": 0.25, "at_most": 0.75}},

    {"do": "expect", "sound": "chirp", "absent": true},
    {"do": "call", "object": "Target", "component": "StepProbe", "method": "Chirp"},
    {"do": "call", "object": "Target", "component": "StepProbe", "method": "Chirp"},
    {"do": "expect", "sound": "chirp", "count": 2},
    {"do": "expect", "sound": "sounds/chirp.wav", "near": [2, 0, 0], "within": 0.1, "at_least": 2},
    {"do": "expect", "sound": "chirp.wav", "near": [9, 0, 0], "absent": true},
    {"do": "expect", "sound": "chir", "absent": true},
    {"do": "clear_sounds"},
    {"do": "expect", "sound": "chirp", "absent": true}
  ])");
  EXPECT_EQ(Run(steps), scenario::kPassed) << last;
}

// Two cases need care. The send with "receivers" 2 reaches the one probe and fails on the count
// alone. The sound count 4294967296 is 2 to the power of 32: cut down to 32 bits it would become 0
// and match a sound that was never played, so it has to be refused as malformed.
TEST_F(ScenarioStepsTest, FailuresSayWhatTheyFoundAndBadStepsAreMalformed) {
  struct Case {
    const char* name;
    const char* step;
    // 1 for a step that ran and was not met, 2 for a step that could not be understood, such as an
    // argument that does not fit the method's type.
    int code;
    const char* message;
  } cases[] = {
      {"no receiver", R"({"do": "send", "object": "Doomed", "message": "SetValue"})", 1, "has no receiver on \"Doomed\""},
      {"no receiver for an argument", R"({"do": "send", "object": "Doomed", "message": "SetValue", "arg": 3})", 1,
       "nothing on \"Doomed\" receives \"SetValue\""},
      {"receiver count", R"({"do": "send", "object": "Target", "message": "SetValue", "arg": 3, "receivers": 2})", 1,
       "reached 1 receivers, expected 2"},
      {"argument of another type", R"({"do": "send", "object": "Target", "message": "SetValue", "arg": "seven"})", 2,
       "\"arg\" does not fit int"},
      {"dangling reference in a hit", R"({"do": "send", "object": "Target", "message": "HitCallback",
        "arg": {"damage": 5, "origin": "Nowhere"}})", 2, "\"arg\" does not fit DamageInfo"},
      {"unknown key in a hit", R"({"do": "send", "object": "Target", "message": "HitCallback",
        "arg": {"dammage": 5}})", 2, "\"arg\" does not fit DamageInfo"},
      {"argument to a method without one", R"({"do": "send", "object": "Target", "message": "Chirp", "arg": 1})", 2,
       "\"Chirp\" takes no argument"},
      {"children", R"({"do": "expect", "object": "Target", "children": 5})", 1, "\"Target\" has 2 children"},
      {"children bound", R"({"do": "expect", "object": "Target", "children": {"at_least": 3}})", 1,
       "the child count is 2"},
      {"children not a count", R"({"do": "expect", "object": "Target", "children": -1})", 2, "\"children\" must be"},
      {"still there", R"({"do": "expect", "object": "Target", "gone": true})", 1, "\"Target\" still exists"},
      {"never there", R"({"do": "expect", "object": "Nobody", "gone": false})", 1, "\"Nobody\" does not exist"},
      {"not gone in time", R"({"do": "until", "object": "Target", "gone": true, "timeout": 0.1})", 1, "not within"},
      {"time scale", R"({"do": "expect", "time_scale": 0})", 1, "the time scale is 1"},
      {"time scale kind", R"({"do": "expect", "time_scale": "paused"})", 2, "\"time_scale\" must be a number"},
      {"no sound", R"({"do": "expect", "sound": "chirp"})", 1, "sound \"chirp\" played 0 times"},
      {"sound count", R"({"do": "expect", "sound": "chirp", "count": 4294967296})", 2, "\"count\" must be"},
      {"enabled kind", R"({"do": "expect", "object": "Target", "component": "StepProbe", "enabled": "yes"})", 2,
       "\"enabled\" must be true or false"},
      {"enabled", R"({"do": "expect", "object": "Target", "component": "StepProbe", "enabled": false})", 1,
       "StepProbe on \"Target\" is enabled"},
      {"no condition", R"({"do": "expect", "object": "Target"})", 2, "expected a condition"},
  };
  // All cases run in the same world, one step each. The "receiver count" case does deliver its 3
  // to the probe, which is harmless as no later case reads that field; a new case that changes the
  // world may upset those after it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json report;
    EXPECT_EQ(Run(json::array({json::parse(c.step)}), &report), c.code) << last;
    ASSERT_TRUE(report.contains("steps")) << last;
    const json& result = report["steps"].back();
    // Looks for a part of the message, and treats a missing message as empty text so that the
    // report is printed on failure.
    EXPECT_NE(result.value("message", "").find(c.message), std::string::npos) << last;
  }
}

}  // namespace
}  // namespace peek
