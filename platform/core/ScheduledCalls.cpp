// Scheduled calls: a component's own registered method, by name, after a delay on the game clock.
#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/WorldInternals.h"
#include "platform/core/TypeRegistry.h"

namespace peek {

namespace {
// Keeps delayed calls in a heap whose front is the earliest due, and runs those the game clock has
// reached. World::Invoke resolves the name and pushes an entry; RunScheduled pops due entries and
// calls them. Repeats, and calls scheduled while a pass runs, go through a second list that joins
// the heap when the pass ends. Cancelling only marks entries in both lists, and RunScheduled drops
// them when they come due.
auto kHeapOrder = [](const ScheduledCall& a, const ScheduledCall& b) { return LaterThan(a, b); };
}

void World::Invoke(Component& c, std::string_view method, float delay, float repeat) {
  const TypeInfo* type = c.typeInfo();
  const MethodInfo* m = type ? type->FindMethod(method) : nullptr;
  if (!m) {
    Log::Error("scheduled call: " + (type ? type->name : std::string("component")) + " has no method \"" +
               std::string(method) + "\"");
    return;
  }
  // RunScheduled passes no argument, so a method that needs one is refused here, while the
  // caller's mistake can still be reported.
  if (m->arity != 0) {
    Log::Error("scheduled call: " + type->name + "." + m->name + " takes an argument and cannot be scheduled");
    return;
  }
  ScheduledCall call;
  // A negative delay counts as 0.
  call.due = clock_.time + std::max(0.0f, delay);
  call.seq = impl_->nextCallSeq++;
  call.target.Reset(&c);
  call.method = m;
  // A repeat of 0 would run forever in one frame; it runs once per frame instead.
  call.repeat = repeat < 0.0f ? -1.0f : repeat;
  impl_->calls.push_back(call);
  std::push_heap(impl_->calls.begin(), impl_->calls.end(), kHeapOrder);
}

// Erasing from the middle would break the heap order, so entries are only flagged. The deferred
// list is searched too, because a running method may cancel its own next repeat.
void World::CancelInvoke(Component& c, std::string_view method) {
  for (auto& call : impl_->calls)
    if (call.target == &c && call.method->name == method) call.cancelled = true;
  for (auto& call : impl_->callsDeferred)
    if (call.target == &c && call.method->name == method) call.cancelled = true;
}

void World::CancelAllInvokes(Component& c) {
  for (auto& call : impl_->calls)
    if (call.target.Unchecked() == &c) call.cancelled = true;
  for (auto& call : impl_->callsDeferred)
    if (call.target.Unchecked() == &c) call.cancelled = true;
}

bool World::IsInvoking(const Component& c, std::string_view method) const {
  auto match = [&](const ScheduledCall& call) {
    return !call.cancelled && call.target.Get() == &c && call.method->name == method;
  };
  return std::any_of(impl_->calls.begin(), impl_->calls.end(), match) ||
         std::any_of(impl_->callsDeferred.begin(), impl_->callsDeferred.end(), match);
}

// Cancelled entries stay in the heap until due, so its size would overcount.
std::size_t World::PendingInvokes() const {
  auto live = [](const ScheduledCall& call) { return !call.cancelled && call.target.Get() != nullptr; };
  return static_cast<std::size_t>(std::count_if(impl_->calls.begin(), impl_->calls.end(), live));
}

void World::RunScheduled() {
  auto& heap = impl_->calls;
  auto& deferred = impl_->callsDeferred;
  const std::uint64_t firstNewSeq = impl_->nextCallSeq;
  while (!heap.empty() && heap.front().due <= clock_.time) {
    std::pop_heap(heap.begin(), heap.end(), kHeapOrder);
    // Copied out before the call, since the method may schedule more and reallocate the heap.
    ScheduledCall call = heap.back();
    heap.pop_back();
    if (call.seq >= firstNewSeq) {  // scheduled during this pass: waits for the next frame
      deferred.push_back(call);
      continue;
    }
    Component* target = call.target.Get();
    if (call.cancelled || !target) continue;
    if (call.repeat >= 0.0f) {
      ScheduledCall again = call;
      // Counted from the due time, not the clock, so lateness does not add up: due 1.0, repeat
      // 0.5, run at 1.02 gives 1.5.
      again.due = call.due + call.repeat;
      // Missed repeats are not made up: at clock 3.0 the same call runs once more just after 3.0,
      // not four times.
      if (again.due <= clock_.time) again.due = clock_.time + 1e-9;
      again.seq = impl_->nextCallSeq++;
      deferred.push_back(again);
    }
    // The repeat is already in the deferred list here, so the method can cancel it.
    call.method->call(*target, nullptr);
  }
  for (auto& call : deferred) {
    heap.push_back(call);
    std::push_heap(heap.begin(), heap.end(), kHeapOrder);
  }
  deferred.clear();
}

void Component::Invoke(std::string_view method, float delaySeconds) {
  World::Get().Invoke(*this, method, delaySeconds);
}
// Raising a negative interval to 0 keeps it from meaning "run once" in World::Invoke.
void Component::InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
  World::Get().Invoke(*this, method, delaySeconds, std::max(0.0f, repeatSeconds));
}
void Component::CancelInvoke(std::string_view method) { World::Get().CancelInvoke(*this, method); }
void Component::CancelInvoke() { World::Get().CancelAllInvokes(*this); }
bool Component::IsInvoking(std::string_view method) const { return World::Get().IsInvoking(*this, method); }

}  // namespace peek
