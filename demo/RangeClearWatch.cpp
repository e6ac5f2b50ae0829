// Watches the scene's enemies for the clear panel, and the panel's buttons.
#include "demo/RangeClearWatch.h"

#include "enemy_ai/EnemyHealth.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

using namespace peek;

// Latches once: after cleared is set, later frames skip the count, even if new enemies appear.
void RangeClearWatch::OnUpdate() {
  if (cleared) return;
  int alive = 0, total = 0;
  World::Get().ForEachComponent<EnemyAI::EnemyHealth>([&](EnemyAI::EnemyHealth& e) {
    ++total;
    if (!e.dead) ++alive;
  });
  // With no enemies at all, alive is also 0, so the total test keeps an empty scene from counting
  // as clear.
  if (total == 0 || alive > 0) return;
  cleared = true;
  Log::Info("Range clear: every enemy is down");
  if (SceneObject* panel = clearPanel.Get()) panel->SetActive(true);
}

void RangeClearWatch::ReplayBtnClick() { World::Get().LoadScene(World::Get().activeSceneName()); }

void RangeClearWatch::MenuBtnClick() { World::Get().LoadScene(0); }
