// The conditions that look inside components: animation parameters and layer states, values returned by
// registered methods, what the immediate-mode pass drew, the order of sounds; and the one failure line
// each gives for a script that asks what is not there or asks it badly.
#include <gtest/gtest.h>

#include "app/scenario/ScenarioRunner.h"
#include "platform/audio/Audio.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/ui/Gui.h"
#include "tests/app/ScriptedWorldFixture.h"

namespace peek {
namespace {

using nlohmann::json;

// Plays lists of JSON steps against a small world and checks the exit code and the report that
// come back. The probe component answers from inside: its methods return different kinds of value,
// Fire and Tick leave sounds in the audio record, and its interface pass draws a label. Steps
// reach it by the names given in Describe, so the fixture registers the type and writes the
// animator's controller before it loads the scene that names both. The world lives for a whole
// test, so later steps see what earlier ones changed.
struct InsideProbe : Component {
  // Starts at 0 and is raised only by Fire, so Ready is false until the first call and Shots tells
  // how many there were.
  int shots = 0;
  // Registered as a field so that a "set" step can switch the label off in the middle of a script.
  bool showLabel = true;

  bool Ready() const { return shots > 0; }
  int Shots() const { return shots; }
  // Halves of whole numbers are exact in a float: 3 gives 1.5 and 5 gives 2.5, so "equals" can
  // compare them without rounding trouble.
  float Half(float v) const { return v * 0.5f; }
  // Not const, unlike the other methods that return a value, so registration has to take both
  // kinds. A script sees the vector as the list [1, 2, 3].
  Vec3 Aim() { return {1.0f, 2.0f, 3.0f}; }
  // Returns nothing on purpose: an "expect" on it is a malformed step, while a "call" is fine and
  // leaves no "returned" in the report.
  void Fire() { ++shots; Play("sounds/shot.wav"); }
  void Tick() { Play("sounds/tick.wav"); }

  // Runs only as part of a frame, so a script must step a frame before it asks what was drawn, and
  // another one after changing showLabel.
  void OnInterfacePass() override {
    if (showLabel) Gui::Label(Gui::FromTopLeft(10, 20, 200, 30), "READY");
  }

  // The clips are static because the audio code is given a pointer to them: they are built on the
  // first call and outlive every frame. Only the name is filled in, as the conditions look for
  // clips by name. A name other than "sounds/shot.wav" plays the tick.
  static void Play(const char* name) {
    static AudioClip shot = [] { AudioClip c; c.name = "sounds/shot.wav"; return c; }();
    static AudioClip tick = [] { AudioClip c; c.name = "sounds/tick.wav"; return c; }();
    Audio::PlayClipAtPoint(std::string_view(name) == shot.name ? &shot : &tick, Vec3(0.0f));
  }

  // These strings are the names the steps use. A name not listed here, such as "Jump", makes the
  // step fail with code 1, not 2, since the step itself is well formed.
  static void Describe(TypeBuilder<InsideProbe>& t) {
    t.Field("shots", &InsideProbe::shots).Field("showLabel", &InsideProbe::showLabel)
        .Method("Ready", &InsideProbe::Ready).Method("Shots", &InsideProbe::Shots).Method("Half", &InsideProbe::Half)
        .Method("Aim", &InsideProbe::Aim).Method("Fire", &InsideProbe::Fire).Method("Tick", &InsideProbe::Tick);
  }
};

// One parameter of each type, and two layers so that a layer can be asked for by index or by name.
// "Shoot" has no default and is expected to read false. No transitions are given, so the layers
// stay in their default states; "Run" is there as a real state that the base layer is not in.
constexpr const char* kProbeController = R"({
  "parameters": [{"name": "Speed", "type": "float", "default": 0.5}, {"name": "Weapon", "type": "int", "default": 2},
                 {"name": "Aim", "type": "bool", "default": true}, {"name": "Shoot", "type": "trigger"}],
  "layers": [
    {"name": "Base", "defaultState": "Idle", "states": [{"name": "Idle"}, {"name": "Run"}]},
    {"name": "Arms", "weight": 1, "defaultState": "Empty", "states": [{"name": "Empty"}]}]})";

// "Plain" has no components, which gives the cases for a missing Animator and a missing
// StateController an object that does exist. The controller path must match the file that SetUp
// writes.
constexpr const char* kInsideScene = R"({"objects": [
  {"name": "Probe", "components": [{"type": "InsideProbe"},
     {"type": "Animator", "controller": "anim/probe.json", "skeleton": "", "proceduralPoses": false}]},
  {"name": "Plain"}]})";

class ScenarioStateConditionsTest : public testing::ScriptedWorldFixture {
 protected:
  ScenarioStateConditionsTest() : ScriptedWorldFixture("scenario_inside", "inside.json") {}

  // The order matters: the base class starts the game world, then the type and the controller file
  // are put in place, and the scene that refers to them comes last.
  void SetUp() override {
    ScriptedWorldFixture::SetUp();
    RegisterComponent<InsideProbe>("InsideProbe");
    content.Write("anim/probe.json", kProbeController);
    std::string error;
    // A fatal failure here keeps the test body from running, so a broken scene is reported once
    // with its own error instead of as many failed steps.
    ASSERT_TRUE(content.LoadScene(kInsideScene, &error)) << error;
  }
};

// The calls play tick, shot, tick, shot. The list tick, shot, shot passes although a tick lies
// between the two shots: entries must appear in order, not side by side. The second list takes
// tick, tick, shot and shows that a clip may be named by its full path, its file name or its bare
// name.
TEST_F(ScenarioStateConditionsTest, ConditionsSeeParametersStatesValuesDrawingAndSoundOrder) {
  // The label is drawn at [10, 20, 200, 30]. A rect one unit off passes with a tolerance of 1, and
  // one two units off counts as absent when no tolerance is given. "drawn" looks at the last
  // frame, hence the extra frame after showLabel is cleared.
  json steps = json::parse(R"([
    {"do": "frames", "count": 1},
    {"do": "expect", "object": "Probe", "parameter": "Speed", "equals": 0.5},
    {"do": "expect", "object": "Probe", "parameter": "Weapon", "equals": 2},
    {"do": "expect", "object": "Probe", "parameter": "Weapon", "at_least": 2, "at_most": 2},
    {"do": "expect", "object": "Probe", "parameter": "Aim", "equals": true},
    {"do": "expect", "object": "Probe", "parameter": "Shoot", "equals": false},
    {"do": "expect", "object": "Probe", "state": "Idle"},
    {"do": "expect", "object": "Probe", "state": "Idle", "layer": 0},
    {"do": "expect", "object": "Probe", "state": "Empty", "layer": "Arms"},

    {"do": "expect", "object": "Probe", "component": "InsideProbe", "method": "Ready", "equals": false},
    {"do": "expect", "object": "Probe", "component": "InsideProbe", "method": "Half", "arg": 3, "equals": 1.5},
    {"do": "expect", "object": "Probe", "component": "InsideProbe", "method": "Aim", "equals": [1, 2, 3]},
    {"do": "call", "object": "Probe", "component": "InsideProbe", "method": "Tick"},
    {"do": "call", "object": "Probe", "component": "InsideProbe", "method": "Fire"},
    {"do": "call", "object": "Probe", "component": "InsideProbe", "method": "Tick"},
    {"do": "call", "object": "Probe", "component": "InsideProbe", "method": "Fire"},
    {"do": "expect", "object": "Probe", "component": "InsideProbe", "method": "Ready", "equals": true},
    {"do": "expect", "object": "Probe", "component": "InsideProbe", "method": "Shots", "equals": 2},
    {"do": "expect", "object": "Probe", "component": "InsideProbe", "method": "Shots", "differs_from": 3},

    {"do": "expect", "sounds_in_order": ["tick", "shot", "shot"]},
    {"do": "expect", "sounds_in_order": ["sounds/tick.wav", "tick.wav", "shot"]},

    {"do": "frames", "count": 1},
    {"do": "expect", "drawn": "READY"},
    {"do": "expect", "drawn": "READY", "rect": [10, 20, 200, 30], "count": 1},
    {"do": "expect", "drawn": "READY", "rect": [10, 21, 200, 30], "tolerance": 1},
    {"do": "expect", "drawn": "READY", "rect": [12, 20, 200, 30], "absent": true},
    {"do": "set", "object": "Probe", "component": "InsideProbe", "field": "showLabel", "value": false},
    {"do": "frames", "count": 1},
    {"do": "expect", "drawn": "READY", "absent": true}
  ])");
  EXPECT_EQ(Run(steps), scenario::kPassed) << last;
}

TEST_F(ScenarioStateConditionsTest, FailuresSayWhatTheyFoundAndBadStepsAreMalformed) {
  struct Case {
    const char* name;
    const char* step;
    // 1 when the step is well formed but the world does not answer as asked, 2 when the step
    // itself is malformed.
    int code;
    // Only a part of the expected message. For "layer past the last", index 2 on two layers reads
    // "has 2 layers, not 3", as the index counts from 0.
    const char* message;
  } cases[] = {
      {"parameter value", R"({"do": "expect", "object": "Probe", "parameter": "Weapon", "equals": 3})", 1,
       "int parameter \"Weapon\" is 2, expected 3"},
      {"no such parameter", R"({"do": "expect", "object": "Probe", "parameter": "Jump", "equals": true})", 1,
       "has no parameter \"Jump\""},
      {"no animator", R"({"do": "expect", "object": "Plain", "parameter": "Aim", "equals": true})", 1,
       "\"Plain\" has no Animator"},
      {"parameter without comparison", R"({"do": "expect", "object": "Probe", "parameter": "Aim"})", 2,
       "expected \"equals\""},
      {"bounds on a bool", R"({"do": "expect", "object": "Probe", "parameter": "Aim", "at_least": 1})", 2,
       "need a number"},
      {"other state", R"({"do": "expect", "object": "Probe", "state": "Run"})", 1,
       "layer \"Base\" is in state \"Idle\""},
      {"no such layer", R"({"do": "expect", "object": "Probe", "state": "Idle", "layer": "Legs"})", 1,
       "has no layer \"Legs\""},
      {"layer past the last", R"({"do": "expect", "object": "Probe", "state": "Idle", "layer": 2})", 1,
       "has 2 layers, not 3"},
      {"layer of another kind", R"({"do": "expect", "object": "Probe", "state": "Idle", "layer": -1})", 2,
       "\"layer\" must be a layer's index or its name"},
      {"method value", R"({"do": "expect", "object": "Probe", "component": "InsideProbe", "method": "Shots",
        "equals": 5})", 1, "InsideProbe.Shots's int is 0, expected 5"},
      {"method returns nothing", R"({"do": "expect", "object": "Probe", "component": "InsideProbe", "method": "Fire",
        "equals": 5})", 2, "InsideProbe.Fire returns nothing to check"},
      {"no such method", R"({"do": "expect", "object": "Probe", "component": "InsideProbe", "method": "Jump",
        "equals": 5})", 1, "InsideProbe has no method \"Jump\""},
      {"missing argument", R"({"do": "expect", "object": "Probe", "component": "InsideProbe", "method": "Half",
        "equals": 5})", 2, "needs an argument of type float"},
      {"argument of another type", R"({"do": "expect", "object": "Probe", "component": "InsideProbe",
        "method": "Half", "arg": "x", "equals": 5})", 2, "\"arg\" does not fit float"},
      {"no such AI variable", R"({"do": "expect", "object": "Probe", "ai_variable": "bravery", "equals": 1})", 2,
       "no AI variable \"bravery\"; there are feelAlert, hearAlert"},
      {"no AI", R"({"do": "expect", "object": "Probe", "ai_variable": "hearAlert", "equals": true})", 1,
       "\"Probe\" has no StateController"},
      {"sound order", R"({"do": "expect", "sounds_in_order": ["shot"]})", 1,
       "no \"shot\" after the first 0 of the list"},
      {"sound order kind", R"({"do": "expect", "sounds_in_order": "shot"})", 2,
       "\"sounds_in_order\" must be a list of clip names"},
      {"not drawn", R"({"do": "expect", "drawn": "crosshair"})", 1, "\"crosshair\" was drawn 0 times in the last frame"},
      {"drawn elsewhere", R"({"do": "until", "drawn": "READY", "rect": [0, 0, 1, 1], "timeout": 0.05})", 1,
       "drawn at [10.0,20.0,200.0,30.0]"},
      {"rect kind", R"({"do": "expect", "drawn": "READY", "rect": [0, 0]})", 2,
       "\"rect\" must be [x, y, width, height]"},
  };
  // The cases share one world. That works because they only look: no case calls Fire or sets a
  // parameter, so Shots stays 0 and Weapon stays 2. "drawn elsewhere" uses "until", which lets
  // frames run, so the label has been drawn by the time it gives up.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json report;
    EXPECT_EQ(Run(json::array({json::parse(c.step)}), &report), c.code) << last;
    // Fatal, because the next line takes the last entry of this list.
    ASSERT_TRUE(report.contains("steps")) << last;
    const json& result = report["steps"].back();
    // A step without a message yields an empty text, so the check fails with the report shown
    // rather than by an exception.
    EXPECT_NE(result.value("message", "").find(c.message), std::string::npos) << last;
  }
}

TEST_F(ScenarioStateConditionsTest, CallShowsWhatTheMethodReturnedInTheReport) {
  json steps = json::parse(R"([
    {"do": "call", "object": "Probe", "component": "InsideProbe", "method": "Fire"},
    {"do": "call", "object": "Probe", "component": "InsideProbe", "method": "Shots"},
    {"do": "call", "object": "Probe", "component": "InsideProbe", "method": "Half", "arg": 5},
    {"do": "call", "object": "Probe", "component": "InsideProbe", "method": "Aim"}
  ])");
  json report;
  ASSERT_EQ(Run(steps, &report), scenario::kPassed) << last;
  EXPECT_FALSE(report["steps"][0].contains("returned")) << "Fire returns nothing";
  // Fire ran once in the step before, so the count is 1.
  EXPECT_EQ(report["steps"][1]["returned"], 1);
  EXPECT_FLOAT_EQ(report["steps"][2]["returned"].get<float>(), 2.5f);
  EXPECT_EQ(report["steps"][3]["returned"], json::array({1.0, 2.0, 3.0}));
}

// The order is shot, then tick. "tick" matches the second sound, and nothing is left after it for
// "shot", so the message counts one matched entry and lists "nothing" as played afterwards. A
// check that ignored order would pass here.
TEST_F(ScenarioStateConditionsTest, TheOrderOfSoundsCounts) {
  json steps = json::parse(R"([
    {"do": "call", "object": "Probe", "component": "InsideProbe", "method": "Fire"},
    {"do": "call", "object": "Probe", "component": "InsideProbe", "method": "Tick"},
    {"do": "expect", "sounds_in_order": ["tick", "shot"]}
  ])");
  json report;
  EXPECT_EQ(Run(steps, &report), scenario::kFailed) << last;
  EXPECT_NE(report["steps"].back().value("message", "").find("no \"shot\" after the first 1 of the list; played after "
                                                            "those: nothing"),
            std::string::npos)
      << last;
}

}  // namespace
}  // namespace peek
