// The navigation build's thread: between Start and the end of the build it alone touches the input, settings
// and result; the mutex hands them over each way.
#include "platform/nav/NavMeshBackgroundBuild.h"

#include <system_error>
#include <utility>

#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/detour/DetourNavMeshData.h"

namespace peek {

NavMeshBackgroundBuild::NavMeshBackgroundBuild() {
#if !defined(__EMSCRIPTEN__)  // the browser build has no threads (and no exceptions)
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    // no thread to be had: each build runs when started, in its frame
  }
#endif
}

NavMeshBackgroundBuild::~NavMeshBackgroundBuild() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();  // after a build under way, if any: the thread takes a stop only when idle
}

void NavMeshBackgroundBuild::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return requested_ || stop_; });
    if (requested_) {
      lock.unlock();
      Build();
      lock.lock();
      requested_ = false;
      finished_ = true;
      wake_.notify_all();
      continue;
    }
    if (stop_) return;
  }
}

void NavMeshBackgroundBuild::Build() { built_ = BuildNavMeshDataInto(input_, settings_, *result_, &error_); }

void NavMeshBackgroundBuild::Reserve(const NavMeshInput& like) {
  input_.vertices.reserve(like.vertices.size());
  input_.triangles.reserve(like.triangles.size());
  input_.walkable.reserve(like.walkable.size());
}

void NavMeshBackgroundBuild::Start(const NavMeshInput& input, const NavMeshBuildSettings& settings,
                                   std::unique_ptr<DetourNavMeshData> out) {
  input_ = input;  // into the room kept: no allocation when it suffices
  settings_ = settings;
  result_ = std::move(out);
  built_ = false;
  started_ = true;
  if (!thread_.joinable()) {
    Build();
    finished_ = true;
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    finished_ = false;
    requested_ = true;
  }
  wake_.notify_all();
}

bool NavMeshBackgroundBuild::done() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return finished_;
}

void NavMeshBackgroundBuild::Wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  wake_.wait(lock, [this] { return finished_; });
}

std::unique_ptr<DetourNavMeshData> NavMeshBackgroundBuild::Take(std::string* error, NavMeshInput& input) {
  if (!started_) return nullptr;
  Wait();
  started_ = false;
  std::swap(input, input_);
  if (built_) return std::move(result_);
  if (error) *error = error_;
  result_.reset();
  return nullptr;
}

void NavMeshBackgroundBuild::Discard() {
  if (!started_) return;
  Wait();
  started_ = false;
  result_.reset();
}

}  // namespace peek
