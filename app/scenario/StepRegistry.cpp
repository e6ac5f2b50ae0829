// Step handler table.
#include "app/scenario/StepRegistry.h"

#include <map>

namespace peek::scenario {

namespace {
// Keeps the step handlers by name in a table created on first use; registering a name again
// replaces its handler, and unknown names give nullptr.
std::map<std::string, StepHandler>& Table() {
  static std::map<std::string, StepHandler> table;
  return table;
}
}  // namespace

void RegisterStep(const std::string& name, StepHandler handler) { Table()[name] = std::move(handler); }

const StepHandler* FindStep(const std::string& name) {
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : &it->second;
}

}  // namespace peek::scenario
