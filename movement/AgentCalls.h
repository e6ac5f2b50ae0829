// The few navigation-agent operations the cover-point traversal uses, gathered in one place so the
// traversal reads in its own terms.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Types.h"

#include "platform/nav/NavMeshAgent.h"

namespace nav {

inline peek::NavMeshAgent* FindAgent(peek::SceneObject& o) { return o.GetComponent<peek::NavMeshAgent>(); }
inline void SetUpdateRotation(peek::NavMeshAgent& a, bool on) { a.updateRotation = on; }
inline void ResetPath(peek::NavMeshAgent& a) { a.ResetPath(); }
inline void SetSpeed(peek::NavMeshAgent& a, float metresPerSecond) { a.speed = metresPerSecond; }
inline void SetStopped(peek::NavMeshAgent& a, bool stopped) { a.isStopped = stopped; }
// Made at start-up with room for the longest straight path, so that no call in play grows it.
inline peek::NavMeshPath completePathScratch = [] {
  peek::NavMeshPath p;
  p.corners.reserve(256);
  return p;
}();
inline bool PathIsComplete(peek::NavMeshAgent& a, const peek::Vec3& target) {
  a.CalculatePath(target, completePathScratch);
  return completePathScratch.status == peek::NavMeshPathStatus::PathComplete;
}
inline void SetDestination(peek::NavMeshAgent& a, const peek::Vec3& p) { a.SetDestination(p); }
inline peek::Vec3 Destination(const peek::NavMeshAgent& a) { return a.destination(); }
inline bool PathPending(const peek::NavMeshAgent& a) { return a.pathPending(); }
inline float RemainingDistance(const peek::NavMeshAgent& a) { return a.remainingDistance(); }
inline float StoppingDistance(const peek::NavMeshAgent& a) { return a.stoppingDistance; }
inline peek::Vec3 Velocity(const peek::NavMeshAgent& a) { return a.velocity(); }
inline void SetVelocity(peek::NavMeshAgent& a, const peek::Vec3& v) { a.SetVelocity(v); }
inline void SetBaseOffset(peek::NavMeshAgent& a, float metres) { a.baseOffset = metres; }

}  // namespace nav
