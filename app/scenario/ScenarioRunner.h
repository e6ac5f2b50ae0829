// The scenario runner: plays a JSON script of steps against the headless game and prints a JSON report.
// The format is documented in docs/scenarios.md.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "app/host/HostOptions.h"

namespace peek::scenario {

enum ExitCode { kPassed = 0, kFailed = 1, kMalformed = 2 };

// Runs a script already parsed; fills report. The platform and content must be started.
int RunScript(const nlohmann::json& script, const std::string& name, const HostOptions& options,
              nlohmann::json& report);
// Reads, runs and reports a script file (report to options.reportPath or standard output).
int RunScriptFile(const std::string& path, const HostOptions& options);

}  // namespace peek::scenario
