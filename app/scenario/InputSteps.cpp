// Scenario steps that feed input: touches, drags, keys, axes (placeholder until the input service lands).
#include "app/scenario/StepRegistry.h"

namespace peek::scenario {
void RegisterInputSteps() {}
}  // namespace peek::scenario
