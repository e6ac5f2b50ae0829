// The peekshot executable as a user meets it: exit codes and the one line it prints for bad input.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace {

struct RunResult {
  int code = -1;
  std::string output;
};

RunResult RunPeekshot(const std::string& args) {
  std::string cmd = std::string(PEEKSHOT_BINARY) + " " + args + " 2>&1";
  RunResult r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), buf.size(), p)) r.output += buf.data();
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string TempFile(const std::string& name, const std::string& text) {
  auto path = std::filesystem::temp_directory_path() / name;
  std::ofstream(path) << text;
  return path.string();
}

int CountLines(const std::string& s, const std::string& fragment) {
  int n = 0;
  for (std::size_t p = s.find(fragment); p != std::string::npos; p = s.find(fragment, p + 1)) ++n;
  return n;
}

TEST(CommandLineTest, HeadlessSceneRunsAndExitsZero) {
  RunResult r = RunPeekshot("--headless --prefs :memory: --scene menu --frames 600");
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    RunResult r = RunPeekshot(c.args);
    EXPECT_EQ(r.code, c.code) << r.output;
    EXPECT_EQ(CountLines(r.output, "error"), 1) << r.output;
    EXPECT_NE(r.output.find(c.line), std::string::npos) << r.output;
  }
}

TEST(CommandLineTest, ScenarioReportsFailureAndMalformedScripts) {
  std::string failing = TempFile("peekshot_fail.json", R"({"scene": "menu", "steps": [
      {"do": "frames", "count": 3},
      {"do": "expect_scene", "name": "Sablo 1"}]})");
  RunResult r = RunPeekshot("--prefs :memory: --script " + failing);
  EXPECT_EQ(r.code, 1) << r.output;
  EXPECT_NE(r.output.find("\"passed\": false"), std::string::npos) << r.output;

  std::string malformed = TempFile("peekshot_bad.json", R"({"steps": [{"do": "jump"}]})");
  r = RunPeekshot("--prefs :memory: --script " + malformed);
  EXPECT_EQ(r.code, 2) << r.output;
  EXPECT_NE(r.output.find("unknown step \"jump\""), std::string::npos) << r.output;

  // Scripts whose values are of the wrong kind are malformed too, never a crash.
  struct Bad {
    const char* file;
    const char* text;
    const char* line;
  } bad[] = {
      {"peekshot_number.json", "42", "a script must be a list of steps"},
      {"peekshot_logkind.json", R"([{"do": "expect", "log": 5}])", "malformed: a value has the wrong type"},
      {"peekshot_tolerance.json", R"({"scene": "menu", "steps": [{"do": "expect", "object": "Canvas",
          "component": "Canvas", "field": "scaleWithScreenSize", "equals": true, "tolerance": "wide"}]})", "malformed:"},
      {"peekshot_forever.json", R"([{"do": "seconds", "value": 1e300}])", "in [0, 1e7]"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.text);
    r = RunPeekshot("--prefs :memory: --script " + TempFile(b.file, b.text));
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find(b.line), std::string::npos) << r.output;
  }

  std::string broken = TempFile("peekshot_syntax.json", R"({"steps": [)");
  r = RunPeekshot("--prefs :memory: --script " + broken);
  EXPECT_EQ(r.code, 2) << r.output;
  EXPECT_NE(r.output.find("syntax error"), std::string::npos) << r.output;
}

}  // namespace
