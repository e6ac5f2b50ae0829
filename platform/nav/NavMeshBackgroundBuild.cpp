// The navigation build's thread: between Start and the end of the build it alone touches the input, settings
// and result; the mutex hands them over each way.
#include "platform/nav/NavMeshBackgroundBuild.h"

#include <system_error>
#include <utility>

#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/detour/DetourNavMeshData.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include "platform/nav/NavMeshWire.h"
#endif

namespace peek {

namespace {
int g_takenBeside = 0;
int g_takenInFrame = 0;
}  // namespace

int NavMeshBackgroundBuild::takenBuiltBeside() { return g_takenBeside; }
int NavMeshBackgroundBuild::takenBuiltInFrame() { return g_takenInFrame; }

NavMeshBackgroundBuild::NavMeshBackgroundBuild() {
#if defined(__EMSCRIPTEN__)  // no threads (and no exceptions): the navigation worker, beside the page's script
  worker_ = EM_ASM_INT({ return typeof Worker == "function" ? 1 : 0; })
                ? emscripten_create_worker("peekshot_nav_worker.js") + 1
                : 0;
#else
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    // no thread to be had: each build runs when started, in its frame
  }
#endif
}

NavMeshBackgroundBuild::~NavMeshBackgroundBuild() {
#if defined(__EMSCRIPTEN__)
  if (worker_) emscripten_destroy_worker(worker_ - 1);  // no reply comes after this
#endif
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
#if defined(__EMSCRIPTEN__)
  if (worker_) {
    Request();
    return;
  }
#endif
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

#if defined(__EMSCRIPTEN__)
void NavMeshBackgroundBuild::Request() {
  ++build_;
  finished_ = false;  // until its reply comes
  WriteNavBuildRequest(build_, input_, settings_, request_);
  emscripten_call_worker(worker_ - 1, "peekshot_nav_build", request_.data(), static_cast<int>(request_.size()),
                         &NavMeshBackgroundBuild::OnWorkerReply, this);
}

// Between frames, on the page's one thread. A reply to a build given up (taken before it came) is dropped.
void NavMeshBackgroundBuild::OnWorkerReply(char* data, int size, void* self) {
  auto& b = *static_cast<NavMeshBackgroundBuild*>(self);
  std::uint32_t build = 0;
  if (!b.started_ || b.finished_ || size < 0 || !ReadNavBuildReplyNumber(data, static_cast<std::size_t>(size), &build) ||
      build != b.build_)
    return;
  b.reply_.assign(data, data + size);
  b.finished_ = true;
}
#endif

bool NavMeshBackgroundBuild::done() const {
#if defined(__EMSCRIPTEN__)
  if (worker_) return true;  // taking never waits for the worker (see Take)
#endif
  std::lock_guard<std::mutex> lock(mutex_);
  return finished_;
}

void NavMeshBackgroundBuild::Wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  wake_.wait(lock, [this] { return finished_; });
}

std::unique_ptr<DetourNavMeshData> NavMeshBackgroundBuild::Take(std::string* error, NavMeshInput& input) {
  if (!started_) return nullptr;
#if defined(__EMSCRIPTEN__)
  if (worker_ && !finished_) {
    // A page cannot wait for its worker: a build not back yet is made here, and its reply will be dropped.
    ++build_;
    Build();
    finished_ = true;
    ++g_takenInFrame;
  } else if (worker_) {
    NavMeshTile tile;
    built_ = ReadNavBuildReply(reply_.data(), reply_.size(), tile, &error_) && AdoptNavMeshTile(tile, *result_, &error_);
    if (built_) {
      ++g_takenBeside;
    } else {
      // Made again here: a build that failed fails the same way and says why, and a reply that would not
      // read or load does not cost the mesh.
      result_ = std::make_unique<DetourNavMeshData>();
      Build();
      ++g_takenInFrame;
    }
  } else {
    ++g_takenInFrame;
  }
#else
  ++(thread_.joinable() ? g_takenBeside : g_takenInFrame);
  Wait();
#endif
  started_ = false;
  std::swap(input, input_);
  if (built_) return std::move(result_);
  if (error) *error = error_;
  result_.reset();
  return nullptr;
}

void NavMeshBackgroundBuild::Discard() {
  if (!started_) return;
#if defined(__EMSCRIPTEN__)
  if (worker_) {
    ++build_;  // its reply, if it is still to come, is dropped
    finished_ = true;
  }
#endif
  Wait();
  started_ = false;
  result_.reset();
}

}  // namespace peek
