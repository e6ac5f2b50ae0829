// The start of the scenario-runner tests: a game world over a throwaway content folder, and Run(), which plays
// a list of steps through the runner as a script file would and keeps the report's text for failure messages.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "app/host/HostOptions.h"
#include "app/scenario/ScenarioRunner.h"
#include "tests/support/GameWorld.h"
#include "tests/support/TempContent.h"

namespace peek::testing {

class ScriptedWorldFixture : public ::testing::Test {
 protected:
  // `folder` names the content folder; `script` is the file name the report gives the steps.
  ScriptedWorldFixture(const char* folder, const char* script) : content{folder}, script_(script) {}

  void SetUp() override { StartGameWorld(); }

  int Run(const nlohmann::json& steps, nlohmann::json* reportOut = nullptr) {
    nlohmann::json report;
    int code = scenario::RunScript(nlohmann::json{{"steps", steps}}, script_, HostOptions{}, report);
    if (reportOut) *reportOut = report;
    last = report.dump();
    return code;
  }

  TempContent content;
  std::string last;  ///< the last report, for failure messages

 private:
  const char* script_;
};

}  // namespace peek::testing
