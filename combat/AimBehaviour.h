// The soldier's aiming mode. Minimal for now: the aim flag and the way out of aiming (CallToggleAimOff,
// the ToggleAimOff routine that resets the orbit camera and hands the soldier back to its ordinary
// behaviours). Entering aim from the fire button, the shoulder choice, the crosshair and turning with the
// view belong to the combat work and are not here yet.
#pragma once

#include "soldier/GenericBehaviour.h"

class AimBehaviour : public GenericBehaviour {
public:
  float aimTurnSmoothing = 0.15f;  ///< fraction per frame the soldier turns toward the aim, 0..1
  bool aim = false;                ///< true while aiming

  void CallToggleAimOff();
  peek::Routine ToggleAimOff();

  static void Describe(peek::TypeBuilder<AimBehaviour>& t);
};
