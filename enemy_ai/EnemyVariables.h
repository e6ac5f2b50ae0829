// The per-enemy memory of the shared actions and decisions: timers, counters and flags that would be
// shared by every enemy if they lived in the assets. One record per controller, all zero at creation.
#pragma once

namespace EnemyAI {

struct EnemyVariables {
  bool feelAlert = false;             ///< hit by the player: it knows where the shot came from
  bool hearAlert = false;             ///< heard a shot (AlertCallback)
  bool advanceCoverDecision = false;  ///< drawn on entry: move to a cover nearer the target
  int waitRounds = 0;                 ///< entries into states that may advance cover
  bool repeatShot = false;
  float waitInCoverTimer = 0.0f;  ///< seconds
  float coverTime = 0.0f;         ///< seconds to stay in cover
  float patrolTimer = 0.0f;       ///< seconds waited at the current waypoint
  float shotTimer = 0.0f;
  float startShootTimer = 0.0f;   ///< seconds the aim has been on target
  float currentShots = 0.0f;
  float shotsInRound = 0.0f;
  float blindEngageTimer = 0.0f;  ///< seconds engaged without seeing the target
};

}  // namespace EnemyAI
