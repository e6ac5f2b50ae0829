// Scenario steps for the interface: pressing a button by object path (placeholder until the toolkit lands).
#include "app/scenario/StepRegistry.h"

namespace peek::scenario {
void RegisterUiSteps() {}
}  // namespace peek::scenario
