// Counts heap allocations by replacing the global operator new/delete. Include it in exactly one source
// file of a benchmark executable (each bench/*.cpp is its own executable).
//
// While tracing is on (StartTracing), each allocation also records its call stack into a table made
// beforehand, so finding where a frame allocates needs no debugger: ReportStacks prints the distinct
// stacks with their counts as executable-relative addresses, for `addr2line -f -C -i -e <bench> ADDR...`.
#pragma once

#include <dlfcn.h>
#include <execinfo.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace bench_support {
inline std::atomic<long> allocations{0};
inline long Allocations() { return allocations.load(std::memory_order_relaxed); }

struct AllocationStack {
  static constexpr int kDepth = 24;
  void* frames[kDepth];
  int depth = 0;
  long count = 0;
};

struct AllocationTrace {
  static constexpr int kStacks = 512;
  AllocationStack stacks[kStacks];
  int used = 0;
  long dropped = 0;
  bool on = false;
  bool inside = false;  // backtrace() may allocate the first time: that one is not traced
};

inline AllocationTrace& Trace() {
  static AllocationTrace* trace = static_cast<AllocationTrace*>(std::calloc(1, sizeof(AllocationTrace)));
  return *trace;
}

inline void StartTracing() {
  void* warm[2];
  backtrace(warm, 2);  // loads the unwinder now, outside the traced frames
  Trace().on = true;
}
inline void StopTracing() { Trace().on = false; }

inline void ClearTrace() {
  Trace().used = 0;
  Trace().dropped = 0;
}

inline void Record() {
  AllocationTrace& t = Trace();
  if (!t.on || t.inside) return;
  t.inside = true;
  void* frames[AllocationStack::kDepth];
  const int depth = backtrace(frames, AllocationStack::kDepth);
  bool found = false;
  for (int i = 0; i < t.used && !found; ++i) {
    AllocationStack& s = t.stacks[i];
    if (s.depth == depth && std::memcmp(s.frames, frames, sizeof(void*) * static_cast<std::size_t>(depth)) == 0) {
      ++s.count;
      found = true;
    }
  }
  if (!found) {
    if (t.used < AllocationTrace::kStacks) {
      AllocationStack& s = t.stacks[t.used++];
      std::memcpy(s.frames, frames, sizeof(void*) * static_cast<std::size_t>(depth));
      s.depth = depth;
      s.count = 1;
    } else {
      ++t.dropped;
    }
  }
  t.inside = false;
}

// Prints each traced stack (most frequent first) as offsets into the module of each frame.
inline void ReportStacks(std::FILE* out) {
  AllocationTrace& t = Trace();
  const bool was = t.on;
  t.on = false;
  for (int pass = 0; pass < t.used; ++pass) {
    int best = -1;
    for (int i = 0; i < t.used; ++i)
      if (t.stacks[i].count > 0 && (best < 0 || t.stacks[i].count > t.stacks[best].count)) best = i;
    if (best < 0) break;
    AllocationStack& s = t.stacks[best];
    std::fprintf(out, "allocations: %ld at", s.count);
    for (int i = 1; i < s.depth; ++i) {  // 0 is operator new (Record is inlined into it, or is frame 1)
      Dl_info info;
      if (dladdr(s.frames[i], &info) && info.dli_fbase)
        std::fprintf(out, " %s+0x%lx", std::strrchr(info.dli_fname, '/') ? std::strrchr(info.dli_fname, '/') + 1 : info.dli_fname,
                     static_cast<unsigned long>(static_cast<char*>(s.frames[i]) - static_cast<char*>(info.dli_fbase) - 1));
      else
        std::fprintf(out, " %p", s.frames[i]);
    }
    std::fprintf(out, "\n");
    s.count = -s.count;  // printed
  }
  for (int i = 0; i < t.used; ++i) t.stacks[i].count = -t.stacks[i].count;
  if (t.dropped) std::fprintf(out, "allocations: %ld more at stacks beyond the table\n", t.dropped);
  t.on = was;
}
}  // namespace bench_support

// GCC cannot see that these replace the global pair, and warns about free() on new-ed memory.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  bench_support::allocations.fetch_add(1, std::memory_order_relaxed);
  bench_support::Record();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
