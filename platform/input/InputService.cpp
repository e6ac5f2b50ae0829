// Per-frame sampling and loading of the axis configuration.
#include "platform/input/InputService.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/data/Content.h"
#include "platform/input/InputFeed.h"
#include "platform/input/InputState.h"

namespace peek {

// Links the engine's per-frame and pause hooks to the shared input state and fills that state's
// axes from a content file.
void InputService::OnSampleInput(float unscaledDelta) { input_detail::State().Sample(unscaledDelta); }

void InputService::OnPause(bool paused) {
  if (paused) InputFeed::ClearAll();
}

bool LoadInputConfig(const std::string& relativePath) {
  nlohmann::json j;
  std::string err;
  std::vector<AxisDefinition> axes;
  if (!Content::ReadJson(relativePath, j, &err) || !ParseInputConfig(j, relativePath, axes, &err)) {
    Log::Error(err);
    return false;
  }
  // Reached with a complete list alone; the change resets the smoothed values, while script
  // overrides stay.
  input_detail::State().SetAxes(std::move(axes));
  return true;
}

}  // namespace peek
