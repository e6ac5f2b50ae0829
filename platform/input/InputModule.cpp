// Start-up of the input service: the axis configuration and a clean input state.
#include "platform/input/InputModule.h"

#include <memory>

#include "platform/core/World.h"
#include "platform/input/InputFeed.h"
#include "platform/input/InputService.h"

namespace peek {

namespace {
std::unique_ptr<InputService> g_service;
}

bool InitInput(const PlatformOptions&, std::string*) {
  if (!g_service) g_service = std::make_unique<InputService>();
  World::Get().AddService(g_service.get());
  InputFeed::ClearAll();
  // A bad or missing input file leaves no axes: the game runs, and each unknown axis says so once.
  LoadInputConfig();
  return true;
}

void ShutdownInput() {
  if (!g_service) return;
  World::Get().RemoveService(g_service.get());
  g_service.reset();
  InputFeed::ClearAll();
}

}  // namespace peek
