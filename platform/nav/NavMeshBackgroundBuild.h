// A navigation-mesh builder that runs beside the frames on a thread of its own, kept for the service's life and
// woken per build, so that starting a build in play costs no thread and, with room made at scene load, no
// allocation: the input is copied into a buffer the builder keeps, and the mesh goes into a record handed in.
// A build is taken (waited for if need be) when the service adopts it. The browser build has no threads: there
// the build goes to the navigation worker (a module of its own in a Web Worker, app/browser_nav_worker.cpp), and
// a build whose reply has not come when it is taken is made then, in that frame, as it is where no worker could
// be started. The worker runs the same code on the same input, so what the game sees is the same in every case:
// only the time goes elsewhere.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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

  // Builds taken, in this process: made beside the frames (thread or worker), or in the frame that took them.
  static int takenBuiltBeside();
  static int takenBuiltInFrame();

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
#if defined(__EMSCRIPTEN__)
  static void OnWorkerReply(char* data, int size, void* self);
  void Request();
  int worker_ = 0;             // the navigation worker's handle plus one (emscripten counts from 0); 0 without one
  std::uint32_t build_ = 0;    // the number of the build asked of the worker last; finished_: its reply has come
  std::vector<char> request_;  // kept room for the request's bytes
  std::vector<char> reply_;    // and for the reply's
#endif
};

}  // namespace peek
