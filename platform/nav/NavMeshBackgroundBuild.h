// A navigation-mesh build run beside the frames on a thread of its own, from its own copy of the input, and
// taken (waited for if need be) when the service adopts it. Where threads cannot be made (the browser build), it
// builds at once when started, so what the game sees is the same either way: only the time goes elsewhere.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/nav/NavMeshBuildSettings.h"
#include "platform/nav/NavMeshInput.h"

namespace peek {

struct DetourNavMeshData;

class NavMeshBackgroundBuild {
public:
  NavMeshBackgroundBuild(NavMeshInput input, const NavMeshBuildSettings& settings);
  ~NavMeshBackgroundBuild();  // waits for the thread; the result is dropped unless taken
  NavMeshBackgroundBuild(const NavMeshBackgroundBuild&) = delete;
  NavMeshBackgroundBuild& operator=(const NavMeshBackgroundBuild&) = delete;

  const NavMeshInput& input() const { return input_; }
  const NavMeshBuildSettings& settings() const { return settings_; }
  // The build has finished: taking it does not wait.
  bool done() const { return done_.load(std::memory_order_acquire); }
  // Waits for the build; its mesh, or null with *error set, and the input it was built from. Once only.
  std::unique_ptr<DetourNavMeshData> Take(std::string* error, NavMeshInput& input);

private:
  void Run();

  NavMeshInput input_;
  const NavMeshBuildSettings settings_;
  // Made here before the thread starts (the thread allocates nothing with operator new), filled by the
  // thread, read after the join.
  std::unique_ptr<DetourNavMeshData> result_;
  bool built_ = false;
  std::string error_;
  std::atomic<bool> done_{false};
  std::thread thread_;
};

}  // namespace peek
