// Running totals of the physics and navigation requests the enemy AI makes, for profiling and for the
// benchmarks that compare the machine with a plain loop of the same requests. Counting is a few integer
// additions; read and reset from the main thread only.
#pragma once

#include <cstdint>

namespace EnemyAI {

struct AiQueryCounters {
  std::uint64_t senseProbes = 0;   ///< senses' target probes (answered by the target index)
  std::uint64_t overlaps = 0;      ///< sphere overlap queries (alerts)
  std::uint64_t rays = 0;          ///< ray casts (sight, clear shot, shots)
  std::uint64_t sphereCasts = 0;   ///< sphere casts (clear shot)
  std::uint64_t pathRequests = 0;  ///< destinations handed to an agent (each a path search)
  std::uint64_t coverQueries = 0;  ///< best-spot queries of the cover finder
  std::uint64_t shotsCast = 0;     ///< shots fired (each cast of a shot's ray, with its effects)

  static AiQueryCounters& Get() {
    static AiQueryCounters counters;
    return counters;
  }
  void Reset() { *this = {}; }
};

}  // namespace EnemyAI
