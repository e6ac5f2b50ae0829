// Registers the state-machine enemy's body: the cover finder, the animation driver, health and health bar.
#include "enemy_ai/CoverLookup.h"
#include "enemy_ai/EnemyAnimation.h"
#include "enemy_ai/EnemyHealth.h"
#include "enemy_ai/HealthBillboardManager.h"
#include "game_types.h"

void RegisterEnemyAiBodyTypes() {
  peek::RegisterComponent<EnemyAI::CoverLookup>("CoverLookup");
  peek::RegisterComponent<EnemyAI::EnemyAnimation>("EnemyAnimation");
  peek::RegisterComponent<EnemyAI::EnemyHealth>("EnemyHealth");
  peek::RegisterComponent<HealthBillboardManager>("HealthBillboardManager");
}
