// The soldier's automatic run from cover point to cover point of the level: runs the navigation agent to
// the current point, wakes the point's enemy group on arrival, hands the view to the orbit camera, takes
// cover and locks the soldier's horizontal position. The level flow sends it on to the next point.
#pragma once

#include "platform/math/Types.h"
#include "soldier/GenericBehaviour.h"

namespace peek {
class NavMeshAgent;
class Rigidbody;
}  // namespace peek
class CoverBehaviour;
class MoveBehaviour;
class ThirdPersonOrbitCam;

class PointToPointCover : public GenericBehaviour {
public:
  float runSpeed = 3.5f;       ///< agent speed during a run, metres per second (> 0)
  float followSpeed = 5.0f;    ///< fraction per second the camera closes on its follow position (>= 0)
  int currentPointIndex = 0;   ///< the cover point run to or stood at; indexes the level's arrays

  peek::Ref<peek::NavMeshAgent> agent;
  peek::Ref<CoverBehaviour> coverBehaviour;
  peek::Ref<ThirdPersonOrbitCam> orbitCam;
  peek::Ref<MoveBehaviour> moveBehaviour;
  bool isMoving = false;
  bool isInCover = false;      ///< parity of cover toggles since the last run start
  peek::Ref<peek::Rigidbody> rb;

  // Slow-down near the destination: within this many metres the agent walks at kApproachSpeed m/s.
  static constexpr float kApproachDistance = 1.4f;
  static constexpr float kApproachSpeed = 0.7f;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

  void StartMovement();
  void MoveToNextPointManual();
  void StopMoving();
  void StartOrbitCamera();
  void ToggleCover();
  void FreezeContraint();
  void UnFreezeContraints();
  void MoveToNextPointSpeed();
  void FollowPlayerWithCamera();
  void SmoothLookRotation();
  void RotateTowardsTarget();
  void AdjustBaseOffsetToGround();
  void AlignToGround();

  static void Describe(peek::TypeBuilder<PointToPointCover>& t);

private:
  void FetchReferences();
  void TestDeveloperKeys();
};
