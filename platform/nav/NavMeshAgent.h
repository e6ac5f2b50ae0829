// The navigation agent: moves its object over the navigation mesh toward a destination, on the game clock.
//
// Paths are computed at once (pathPending() is true only while a request waits for a mesh that is not
// built yet). Each frame, during the navigation service's animation-phase update (after the update hooks,
// scheduled calls and routines; before the after-update hooks), an agent that has a path and is not stopped
// steers toward the next corner at `speed`, changing velocity at most `acceleration` per second, braking to stop
// `stoppingDistance` short of the end, and turns its object toward its motion at `angularSpeed` when
// `updateRotation` is on. The object's position is the agent's mesh position raised by `baseOffset`.
// Agents do not avoid each other.
// Moving the object's transform from code moves the agent along the mesh surface to that point.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Types.h"
#include "platform/nav/NavMesh.h"

namespace peek {

struct AgentState;  // backend record, owned by the navigation service

class NavMeshAgent : public Component {
public:
  ~NavMeshAgent() override;

  float speed = 3.5f;             ///< m/s, >= 0: top speed along the path
  float acceleration = 8.0f;      ///< m/s², > 0
  float angularSpeed = 120.0f;    ///< degrees/s, >= 0
  float stoppingDistance = 0.0f;  ///< metres, >= 0: stop this far before the end of the path
  float baseOffset = 0.0f;        ///< metres: object height above the mesh surface
  float radius = 0.5f;            ///< metres, > 0 (the mesh is eroded by the build's agentRadius)
  float height = 2.0f;            ///< metres, > 0
  bool updateRotation = true;
  bool autoBraking = true;        ///< slow down before the end of the path
  bool isStopped = false;         ///< keeps the path but brakes to a halt

  // False (and the old path is kept) when the agent is not on the mesh or the destination has no path.
  bool SetDestination(const Vec3& target);
  // The end of the current path (the reachable point for a partial path); the object's position without one.
  Vec3 destination() const;
  bool CalculatePath(const Vec3& target, NavMeshPath& path) const;
  bool pathPending() const;
  bool hasPath() const;
  NavMeshPathStatus pathStatus() const;
  // Metres along the path from the agent to its end; 0 without a path.
  float remainingDistance() const;
  void ResetPath();
  Vec3 velocity() const;  ///< m/s
  void SetVelocity(const Vec3& v);  ///< replaces the current velocity; steering resumes from it
  Vec3 desiredVelocity() const;  ///< m/s: where steering wants to go this frame
  Vec3 nextPosition() const;     ///< mesh position (without baseOffset)
  // Moves the agent to the mesh point nearest `position`, dropping its path. False when none is near.
  bool Warp(const Vec3& position);
  bool isOnNavMesh() const;
  void Stop() { isStopped = true; }
  void Resume() { isStopped = false; }

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(TypeBuilder<NavMeshAgent>& t) {
    t.Field("speed", &NavMeshAgent::speed).Range(0, kNoLimit)
        .Field("acceleration", &NavMeshAgent::acceleration).RangeAbove(0)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed).Range(0, kNoLimit)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance).Range(0, kNoLimit)
        .Field("baseOffset", &NavMeshAgent::baseOffset)
        .Field("radius", &NavMeshAgent::radius).RangeAbove(0)
        .Field("height", &NavMeshAgent::height).RangeAbove(0)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Field("autoBraking", &NavMeshAgent::autoBraking)
        .Field("isStopped", &NavMeshAgent::isStopped)
        .Method("SetDestination", &NavMeshAgent::SetDestinationByName)
        .Method("ResetPath", &NavMeshAgent::ResetPath)
        .Method("Stop", &NavMeshAgent::Stop)
        .Method("Resume", &NavMeshAgent::Resume);
  }

private:
  friend class NavigationService;
  void SetDestinationByName(Vec3 target) { SetDestination(target); }
  AgentState* state_ = nullptr;
};

}  // namespace peek
