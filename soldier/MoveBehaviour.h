// The soldier's default locomotion: keeps a speed and a smoothed speed target for the "Speed" parameter.
// During automatic runs the cover-point traversal writes speed and speedSeeker; during fights the combat
// behaviours call MovementManagement with the input.
#pragma once

#include "soldier/GenericBehaviour.h"

class MoveBehaviour : public GenericBehaviour {
public:
  float walkSpeed = 0.15f;       ///< animation speed value of walking, 0..1
  float runSpeed = 1.0f;         ///< animation speed value of running; lower bound of the run target
  float sprintSpeed = 2.0f;      ///< animation speed value of sprinting
  float speedDampTime = 0.1f;    ///< seconds the "Speed" parameter takes to follow its target

  float speed = 0.0f;            ///< current locomotion speed (metres per second during runs)
  float speedSeeker = 0.0f;      ///< speed target the input steers between walk and sprint

  void OnStart() override;
  void LocalUpdate() override;

  // Steers the "Speed" parameter from the input axes (each -1..1).
  void MovementManagement(float horizontal, float vertical);

  static void Describe(peek::TypeBuilder<MoveBehaviour>& t);
};
