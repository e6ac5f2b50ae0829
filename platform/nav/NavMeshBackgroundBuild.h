// A navigation-mesh builder that runs beside the frames on a thread of its own, kept for the service's life and
// woken per build, so that starting a build in play costs no thread and, with room made at scene load, no
// allocation: the input is copied into a buffer the builder keeps, and the mesh goes into a record handed in.
// A build is taken (waited for if need be) when the service adopts it. Where threads cannot be made (the
// browser build), it builds at once when started, so what the game sees is the same either way: only the time
// goes elsewhere.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/nav/NavMeshBuildSettings.h"
#include "platform/nav/NavMeshInput.h"

namespace peek {

struct DetourNavMeshData;

class NavMeshBackgroundBuild {
public:
  NavMeshBackgroundBuild();
  ~NavMeshBackgroundBuild();  // waits for a build under way; its result is dropped unless taken
  NavMeshBackgroundBuild(const NavMeshBackgroundBuild&) = delete;
  NavMeshBackgroundBuild& operator=(const NavMeshBackgroundBuild&) = delete;

  // Builds `input` (copied into the kept buffer) into `out`, an empty record. Only when idle.
  void Start(const NavMeshInput& input, const NavMeshBuildSettings& settings, std::unique_ptr<DetourNavMeshData> out);
  // Room in the kept buffer for an input as large as `like`, so that a later Start copies without allocating.
  void Reserve(const NavMeshInput& like);
  bool started() const { return started_; }
  const NavMeshInput& input() const { return input_; }
  const NavMeshBuildSettings& settings() const { return settings_; }
  // The build has finished: taking it does not wait.
  bool done() const;
  // Waits for the build; its mesh, or null with *error set. The input it was built from is swapped into
  // `input`, whose buffer the builder keeps for the next. Leaves the builder idle.
  std::unique_ptr<DetourNavMeshData> Take(std::string* error, NavMeshInput& input);
  // Waits for the build and drops its result. Leaves the builder idle.
  void Discard();

private:
  void Run();
  void Build();
  void Wait();

  NavMeshInput input_;
  NavMeshBuildSettings settings_;
  std::unique_ptr<DetourNavMeshData> result_;
  bool built_ = false;
  std::string error_;
  bool started_ = false;  // the owner's view: Start called, not yet taken
  // Shared with the thread, under mutex_: a build asked for, its end, and the end of the thread.
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool requested_ = false;
  bool finished_ = false;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace peek
