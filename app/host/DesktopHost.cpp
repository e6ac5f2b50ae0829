// The windowed game (placeholder until the renderer and window land: runs headless).
#include "app/host/DesktopHost.h"

#include "app/host/HostOptions.h"
#include "app/host/HeadlessHost.h"
#include "platform/core/Log.h"

namespace peek {
int RunDesktop(const HostOptions& options) {
  Log::Warning("the window is not available in this build; running headless");
  return RunHeadless(options);
}
}  // namespace peek
