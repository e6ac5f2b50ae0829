// The navigation build's thread: the build reads only its own input and writes only its own result, and the
// join before either is read again orders the two threads.
#include "platform/nav/NavMeshBackgroundBuild.h"

#include <system_error>

#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/detour/DetourNavMeshData.h"

namespace peek {

NavMeshBackgroundBuild::NavMeshBackgroundBuild(NavMeshInput input, const NavMeshBuildSettings& settings)
    : input_(std::move(input)), settings_(settings), result_(std::make_unique<DetourNavMeshData>()) {
#if defined(__EMSCRIPTEN__)
  Run();  // the browser build has no threads (and no exceptions)
#else
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    Run();  // no thread to be had: build now, in this frame
  }
#endif
}

NavMeshBackgroundBuild::~NavMeshBackgroundBuild() {
  if (thread_.joinable()) thread_.join();
}

void NavMeshBackgroundBuild::Run() {
  built_ = BuildNavMeshDataInto(input_, settings_, *result_, &error_);
  done_.store(true, std::memory_order_release);
}

std::unique_ptr<DetourNavMeshData> NavMeshBackgroundBuild::Take(std::string* error, NavMeshInput& input) {
  if (thread_.joinable()) thread_.join();
  input = std::move(input_);
  if (built_) return std::move(result_);
  if (error) *error = error_;
  result_.reset();
  return nullptr;
}

}  // namespace peek
