// The soldier's default locomotion behaviour.
#include "soldier/MoveBehaviour.h"

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/core/Clock.h"
#include "platform/math/Scalar.h"
#include "soldier/BasicBehaviour.h"

// Makes this the behaviour the manager falls back to, and turns input axes into the smoothed
// "Speed" animation parameter. OnStart relies on the manager reference and code that
// GenericBehaviour::OnCreate has set.
void MoveBehaviour::OnStart() {
  speedSeeker = runSpeed;
  if (behaviourManager) behaviourManager->RegisterDefaultBehaviour(behaviourCode);
}

// Runs between covers are driven by the traversal, fights by MovementManagement: nothing to do per frame.
void MoveBehaviour::LocalUpdate() {}

void MoveBehaviour::MovementManagement(float horizontal, float vertical) {
  // Full input on both axes has length 1.41 and is cut to 1, so diagonals are no faster.
  const float input = peek::Clamp(std::sqrt(horizontal * horizontal + vertical * vertical), 0.0f, 1.0f);
  speedSeeker = peek::Clamp(speedSeeker, walkSpeed, sprintSpeed);
  // With the default speeds, half input and a seeker of 1 give 0.5; zero input gives 0 whatever
  // the seeker.
  speed = input * speedSeeker;
  if (behaviourManager && behaviourManager->anim)
    behaviourManager->anim->SetFloat(speedFloat, speed, speedDampTime, peek::Time::deltaTime());
}

void MoveBehaviour::Describe(peek::TypeBuilder<MoveBehaviour>& t) {
  t.Field("canSprint", &MoveBehaviour::canSprint)
      .Field("walkSpeed", &MoveBehaviour::walkSpeed).Range(0, 1)
      .Field("runSpeed", &MoveBehaviour::runSpeed)
      .Field("sprintSpeed", &MoveBehaviour::sprintSpeed)
      .Field("speedDampTime", &MoveBehaviour::speedDampTime)
      .Field("speed", &MoveBehaviour::speed)
      .Field("speedSeeker", &MoveBehaviour::speedSeeker);
}
