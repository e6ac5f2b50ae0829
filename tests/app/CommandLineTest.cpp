// The peekshot executable as a user meets it: exit codes and the one line it prints for bad input.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/prefs/PreferenceStore.h"
#include "tests/prefs/PrefsTestSupport.h"
#include "tests/support/PeekshotCommand.h"

namespace {

using peek::testing::RunPeekshot;
using peek::testing::CommandRun;

// Writes a file into the test's own folder and returns its path. A folder of its own, removed at the end: fixed
// names under /tmp would be shared with a parallel run of the same test and make it fail at random.
std::string WriteFile(const peek::prefs_test::TempFolder& folder, const std::string& name, const std::string& text) {
  std::ofstream(folder.File(name)) << text;
  return folder.File(name);
}

int CountLines(const std::string& s, const std::string& fragment) {
  int n = 0;
  for (std::size_t p = s.find(fragment); p != std::string::npos; p = s.find(fragment, p + 1)) ++n;
  return n;
}

TEST(CommandLineTest, HeadlessSceneRunsAndExitsZero) {
  CommandRun r = RunPeekshot("--headless --prefs :memory: --scene menu --frames 600");
  EXPECT_EQ(r.code, 0) << r.output;
}

TEST(CommandLineTest, BadInputGivesOneClearLineAndNonZeroExit) {
  struct Case {
    const char* args;
    int code;
    const char* line;
  } cases[] = {
      {"--headless --prefs :memory: --scene \"No Such Scene\" --frames 1", 2, "scene \"No Such Scene\" does not exist"},
      {"--headless --prefs :memory: --scene 99 --frames 1", 2, "scene build index 99 does not exist"},
      {"--headless --frames -5", 2, "--frames"},
      {"--headless --bogus", 2, "--bogus"},
      {"--script /nonexistent/script.json", 2, "script"},
      // A plain range check lets NaN through; an overlong run would overflow the frame count.
      {"--headless --seconds nan --frames 1", 2, "--seconds: Value nan not in range"},
      {"--headless --frame-time nan --frames 1", 2, "--frame-time: Value nan not in range"},
      {"--headless --seconds inf", 2, "--seconds"},
      {"--headless --seconds 10000000 --frame-time 0.0001", 2, "more than 100000000 frames"},
      // Refused before the run, or the report would be lost at its end.
      {"--prefs :memory: --script " PEEKSHOT_SOURCE_DIR "/tests/scenarios/core_smoke.json --report /nonexistent/r.json", 2,
       "--report: no folder /nonexistent"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    CommandRun r = RunPeekshot(c.args);
    EXPECT_EQ(r.code, c.code) << r.output;
    EXPECT_EQ(CountLines(r.output, "error"), 1) << r.output;
    EXPECT_NE(r.output.find(c.line), std::string::npos) << r.output;
  }
}

TEST(CommandLineTest, ScenarioReportsFailureAndMalformedScripts) {
  const peek::prefs_test::TempFolder scratch;
  std::string failing = WriteFile(scratch, "peekshot_fail.json", R"({"scene": "menu", "steps": [
      {"do": "frames", "count": 3},
      {"do": "expect_scene", "name": "Sablo 1"}]})");
  CommandRun r = RunPeekshot("--prefs :memory: --script " + failing);
  EXPECT_EQ(r.code, 1) << r.output;
  EXPECT_NE(r.output.find("\"passed\": false"), std::string::npos) << r.output;

  std::string malformed = WriteFile(scratch, "peekshot_bad.json", R"({"steps": [{"do": "jump"}]})");
  r = RunPeekshot("--prefs :memory: --script " + malformed);
  EXPECT_EQ(r.code, 2) << r.output;
  EXPECT_NE(r.output.find("unknown step \"jump\""), std::string::npos) << r.output;

  // Scripts whose values are of the wrong kind are malformed too, never a crash.
  struct Bad {
    const char* file;
    std::string text;
    const char* line;
  } bad[] = {
      {"peekshot_number.json", "42", "a script must be a list of steps"},
      {"peekshot_logkind.json", R"([{"do": "expect", "log": 5}])", "malformed: \"log\" must be a string"},
      {"peekshot_tolerance.json", R"({"scene": "menu", "steps": [{"do": "expect", "object": "Canvas",
          "component": "Canvas", "field": "scaleWithScreenSize", "equals": true, "tolerance": "wide"}]})", "malformed:"},
      {"peekshot_forever.json", R"([{"do": "seconds", "value": 1e300}])", "in [0, 1e7]"},
      // Numbers that used to wrap silently, or end the game with an uncaught exception.
      {"peekshot_count.json", R"([{"do": "frames", "count": 4294967296}])", "\"count\" must be a whole number"},
      {"peekshot_count_neg.json", R"([{"do": "frames", "count": -1}])", "\"count\" must be a whole number"},
      {"peekshot_tiny_frame.json", R"({"frame_time": 1e-30, "steps": [{"do": "seconds", "value": 10}]})",
       "\"frame_time\" must be a number in [0.0001, 1]"},
      {"peekshot_many_frames.json", R"({"frame_time": 0.0001, "steps": [{"do": "seconds", "value": 1e6}]})",
       "more than 100000000 frames"},
      {"peekshot_pref_int.json", R"([{"do": "set_pref", "key": "k", "int": 4294967297}])", "fits 32 bits"},
      {"peekshot_pref_float.json", R"([{"do": "set_pref", "key": "k", "float": 1e300}])", "fits a float"},
      {"peekshot_log_count.json", R"([{"do": "expect_log", "contains": "x", "count": 4294967296}])",
       "\"count\" must be a whole number"},
      {"peekshot_time_scale.json", R"([{"do": "time_scale", "value": 1e300}])", "in [0, 100]"},
      {"peekshot_overflow.json", R"([{"do": "seconds", "value": 1e400}])", "number overflow parsing '1e400'"},
      {"peekshot_deep.json", std::string(1'000'000, '[') + std::string(1'000'000, ']'),
       "nested more than 256 levels deep"},
      // Conditions that look inside components, asked badly.
      {"peekshot_ai_variable.json", R"({"scene": "AI Range", "steps": [{"do": "expect", "object": "Enemy A",
          "ai_variable": "bravery", "equals": 1}]})", "step 1 (expect) failed: malformed: no AI variable \"bravery\""},
      {"peekshot_parameter.json", R"({"scene": "AI Range", "steps": [{"do": "expect", "object": "Enemy A",
          "parameter": "Aim"}]})", "step 1 (expect) failed: malformed: expected \"equals\""},
      {"peekshot_void_method.json", R"({"scene": "AI Range", "steps": [{"do": "expect", "object": "Enemy A",
          "component": "StateController", "method": "EndReloadWeapon", "equals": true}]})",
       "StateController.EndReloadWeapon returns nothing to check"},
      {"peekshot_sound_order.json", R"([{"do": "expect", "sounds_in_order": [1, 2]}])",
       "\"sounds_in_order\" must be a list of clip names"},
      {"peekshot_drawn_rect.json", R"([{"do": "expect", "drawn": "crosshair", "rect": "middle"}])",
       "\"rect\" must be [x, y, width, height]"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.file);
    r = RunPeekshot("--prefs :memory: --script " + WriteFile(scratch, b.file, b.text));
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find(b.line), std::string::npos) << r.output;
  }

  std::string broken = WriteFile(scratch, "peekshot_syntax.json", R"({"steps": [)");
  r = RunPeekshot("--prefs :memory: --script " + broken);
  EXPECT_EQ(r.code, 2) << r.output;
  EXPECT_NE(r.output.find("syntax error"), std::string::npos) << r.output;
}

// The report is JSON, which must be UTF-8: bytes that are not (a file name, a stored string) are shown
// replaced, and the run reports as it would otherwise.
TEST(CommandLineTest, ReportShowsBytesThatAreNotUtf8Replaced) {
  const peek::prefs_test::TempFolder scratch;
  const std::string prefs = scratch.File("peekshot_latin1_prefs.db");
  {
    peek::PreferenceStore store;
    ASSERT_TRUE(store.Open(prefs));
    store.SetString("name", "caf\xe9");
    ASSERT_TRUE(store.Flush());
  }
  const std::string script = WriteFile(scratch, "peekshot_caf\xe9.json", R"([{"do": "expect_pref", "key": "name", "string": "cafe"}])");
  CommandRun r = RunPeekshot("--prefs " + prefs + " --script '" + script + "'");
  EXPECT_EQ(r.code, 1) << r.output;
  EXPECT_NE(r.output.find("\"passed\": false"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("caf\xef\xbf\xbd.json"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("is \\\"caf\xef\xbf\xbd\\\""), std::string::npos) << r.output;
}

}  // namespace
