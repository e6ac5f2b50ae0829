// Private state of the world: the scheduled-call heap, routine records, start and destroy queues.
// Included only by the world's own source files.
#pragma once

#include <vector>

#include "platform/core/PoolResource.h"
#include "platform/core/World.h"

namespace peek {

struct ScheduledCall {
  double due = 0.0;
  std::uint64_t seq = 0;
  Ref<Component> target;
  const MethodInfo* method = nullptr;
  float repeat = -1.0f;  ///< seconds between repeats; < 0 runs once
  bool cancelled = false;
};

struct RoutineRecord {
  Routine::Handle handle;
  Ref<Component> owner;
  bool running = false;
  bool killed = false;
};

// A routine waiting for the next frame, with the frame it began waiting in.
struct FrameWait {
  RoutineId id = 0;
  std::uint64_t frame = 0;
};

struct TimedWake {
  double due = 0.0;
  std::uint64_t seq = 0;
  RoutineId id = 0;
};

struct DestroyEntry {
  double due = 0.0;
  std::uint64_t seq = 0;
  Ref<SceneObject> object;
  Ref<Component> component;
};

struct World::Impl {
  // Scheduled calls: a min-heap on (due, seq).
  std::vector<ScheduledCall> calls;
  std::vector<ScheduledCall> callsDeferred;  // added while due calls run; they wait for the next frame
  std::uint64_t nextCallSeq = 1;

  // Routine records live in pooled nodes: a routine started in play reuses the node of one that ended.
  pmr::UnsynchronizedPool routineNodes;
  pmr::unordered_map<RoutineId, RoutineRecord> routines{&routineNodes};
  RoutineId nextRoutineId = 1;
  std::vector<FrameWait> frameWaiters;
  std::vector<FrameWait> frameWaitersRunning;
  std::vector<TimedWake> gameWaiters;  // min-heap on (due, seq)
  std::vector<TimedWake> realWaiters;  // min-heap on (due, seq)
  std::uint64_t nextWakeSeq = 1;
  std::vector<RoutineId> routinesToKill;  // KillRoutinesOf's list, kept for its capacity

  std::vector<Ref<Component>> startQueue;
  std::vector<Ref<Component>> startRunning;
  std::vector<DestroyEntry> destroyQueue;
  std::vector<DestroyEntry> destroyRunning;  // the queue being carried out (kept for its capacity)
  std::vector<DestroyEntry> delayedDestroys;  // min-heap on (due, seq)
  std::uint64_t nextDestroySeq = 1;
  std::vector<std::size_t> classHoles;  // by class id: removed entries not yet closed in World::byClass_
  double physicsAccumulator = 0.0;
};

// Heap order: earliest due first, then first scheduled.
template <class T>
inline bool LaterThan(const T& a, const T& b) {
  return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}

}  // namespace peek
