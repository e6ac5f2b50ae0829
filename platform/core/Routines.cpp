// Timed routines: coroutines resumed on the main loop when their wait is over.
#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/WorldInternals.h"

namespace peek {

namespace {
// Coroutine frames by size class: blocks of kFrameGrain bytes times 1..kFrameClasses, kept on intrusive
// free lists when their routine ends. Larger frames go to the heap. Main thread only, like routines.
constexpr std::size_t kFrameGrain = 128;
constexpr std::size_t kFrameClasses = 16;  // up to 2 KiB
constexpr int kPrewarmBlocks = 24;         // per class, at start-up

struct FreeBlock {
  FreeBlock* next;
};

FreeBlock*& FreeList(std::size_t cls) {
  static FreeBlock* lists[kFrameClasses] = {};
  return lists[cls];
}

std::size_t FrameClass(std::size_t bytes) { return (bytes + kFrameGrain - 1) / kFrameGrain - 1; }
}  // namespace

void* Routine::promise_type::operator new(std::size_t bytes) {
  const std::size_t cls = FrameClass(bytes);
  if (cls >= kFrameClasses) return ::operator new(bytes);
  FreeBlock*& head = FreeList(cls);
  if (FreeBlock* b = head) {
    head = b->next;
    return b;
  }
  return ::operator new((cls + 1) * kFrameGrain);
}

void Routine::promise_type::operator delete(void* frame, std::size_t bytes) noexcept {
  const std::size_t cls = FrameClass(bytes);
  if (cls >= kFrameClasses) {
    ::operator delete(frame);
    return;
  }
  auto* b = static_cast<FreeBlock*>(frame);
  b->next = FreeList(cls);
  FreeList(cls) = b;
}

void PrewarmRoutineFrames() {
  static bool done = false;
  if (done) return;
  done = true;
  for (std::size_t cls = 0; cls < kFrameClasses; ++cls)
    for (int i = 0; i < kPrewarmBlocks; ++i) {
      auto* b = static_cast<FreeBlock*>(::operator new((cls + 1) * kFrameGrain));
      b->next = FreeList(cls);
      FreeList(cls) = b;
    }
}


namespace {
auto kWakeOrder = [](const TimedWake& a, const TimedWake& b) { return LaterThan(a, b); };
}

RoutineId World::StartRoutine(Component& owner, Routine routine) {
  if (!routine.Valid()) return 0;
  if (!owner.owner().live() || !owner.owner().activeInHierarchy()) {
    Log::Warning("routine not started: \"" + owner.owner().name + "\" is inactive");
    return 0;
  }
  RoutineId id = impl_->nextRoutineId++;
  RoutineRecord rec;
  rec.handle = routine.Release();
  rec.owner.Reset(&owner);
  impl_->routines.emplace(id, rec);
  ++owner.routineCount_;
  ++routineCount_;
  ResumeRoutine(id);  // runs to its first wait right away
  return id;
}

void World::ResumeRoutine(RoutineId id) {
  auto it = impl_->routines.find(id);
  if (it == impl_->routines.end()) return;
  RoutineRecord& rec = it->second;
  Routine::Handle h = rec.handle;
  if (!rec.owner.Get()) {  // its component went without stopping it: it ends here, unresumed
    h.destroy();
    impl_->routines.erase(it);
    --routineCount_;
    return;
  }
  rec.running = true;
  h.promise().wait = RoutineWait::None;
  h.resume();
  // The routine may have started others (rehashing the table): look it up again.
  it = impl_->routines.find(id);
  RoutineRecord& after = it->second;
  after.running = false;
  if (h.done() || after.killed || h.promise().wait == RoutineWait::None) {
    if (Component* c = after.owner.Get()) --c->routineCount_;
    h.destroy();
    impl_->routines.erase(it);
    --routineCount_;
    return;
  }
  auto& p = h.promise();
  switch (p.wait) {
    case RoutineWait::Frame:
      impl_->frameWaiters.push_back({id, clock_.frameCount});
      break;
    case RoutineWait::GameSeconds:
      impl_->gameWaiters.push_back({clock_.time + std::max(0.0f, p.seconds), impl_->nextWakeSeq++, id});
      std::push_heap(impl_->gameWaiters.begin(), impl_->gameWaiters.end(), kWakeOrder);
      break;
    case RoutineWait::RealSeconds:
      impl_->realWaiters.push_back({clock_.unscaledTime + std::max(0.0f, p.seconds), impl_->nextWakeSeq++, id});
      std::push_heap(impl_->realWaiters.begin(), impl_->realWaiters.end(), kWakeOrder);
      break;
    case RoutineWait::None:
      break;
  }
}

void World::RunRoutines() {
  auto& running = impl_->frameWaitersRunning;
  running.clear();
  std::swap(running, impl_->frameWaiters);
  // A wait that began in this frame (a routine started by an update hook or a scheduled call) is over
  // only in the next one.
  for (const FrameWait& w : running) {
    if (w.frame < clock_.frameCount) {
      ResumeRoutine(w.id);
    } else {
      impl_->frameWaiters.push_back(w);
    }
  }
  running.clear();

  auto drain = [&](std::vector<TimedWake>& heap, double now) {
    const std::uint64_t firstNew = impl_->nextWakeSeq;
    // Waits that began during this pass resume on a later frame, even with a wait of 0.
    while (!heap.empty() && heap.front().due <= now && heap.front().seq < firstNew) {
      std::pop_heap(heap.begin(), heap.end(), kWakeOrder);
      RoutineId id = heap.back().id;
      heap.pop_back();
      ResumeRoutine(id);
    }
  };
  drain(impl_->gameWaiters, clock_.time);
  drain(impl_->realWaiters, clock_.unscaledTime);
}

void World::StopRoutine(RoutineId id) {
  auto it = impl_->routines.find(id);
  if (it == impl_->routines.end()) return;
  if (it->second.running) {  // stopping itself: finish once it suspends
    it->second.killed = true;
    return;
  }
  if (Component* c = it->second.owner.Get()) --c->routineCount_;
  it->second.handle.destroy();
  impl_->routines.erase(it);
  --routineCount_;
}

void World::StopRoutines(Component& owner) {
  if (owner.routineCount_ == 0) return;
  std::vector<RoutineId> ids;
  for (auto& [id, rec] : impl_->routines)
    if (rec.owner.Unchecked() == &owner) ids.push_back(id);
  for (RoutineId id : ids) StopRoutine(id);
}

namespace {
bool SubtreeStartedRoutines(const SceneObject& o) {
  for (const auto& c : o.components())
    if (c->runningRoutines() > 0) return true;
  for (const Transform* child : o.transform().children())
    if (SubtreeStartedRoutines(child->owner())) return true;
  return false;
}
}  // namespace

void World::KillRoutinesOf(const SceneObject& subtreeRoot) {
  if (routineCount_ == 0) return;
  // Only routines started by components of this subtree are affected; most objects (effects) have none.
  if (!SubtreeStartedRoutines(subtreeRoot)) return;
  // The kept list is taken for the walk (a stopped routine's teardown may destroy more) and put back.
  std::vector<RoutineId> ids;
  ids.swap(impl_->routinesToKill);
  ids.clear();
  ids.reserve(impl_->routines.size());
  for (auto& [id, rec] : impl_->routines) {
    Component* c = rec.owner.Get();
    if (!c || c->owner().transform().IsChildOf(subtreeRoot.transform())) ids.push_back(id);
  }
  for (RoutineId id : ids) StopRoutine(id);
  if (ids.capacity() > impl_->routinesToKill.capacity()) ids.swap(impl_->routinesToKill);
}

RoutineId Component::StartRoutine(Routine routine) { return World::Get().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) { World::Get().StopRoutine(id); }
void Component::StopAllRoutines() { World::Get().StopRoutines(*this); }

}  // namespace peek
