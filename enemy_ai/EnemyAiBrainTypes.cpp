// Registers the enemy AI's state machine: its components, and every asset kind under its editor menu name.
#include "enemy_ai/AiStats.h"
#include "enemy_ai/AlertManagement.h"
#include "enemy_ai/State.h"
#include "enemy_ai/StateController.h"
#include "game_types.h"

void RegisterEnemyAiBrainTypes() {
  using namespace EnemyAI;
  peek::RegisterComponent<StateController>("StateController");
  peek::RegisterComponent<AlertManagement>("AlertManagement");
  RegisterAiAsset<GeneralStats>("Enemy AI/General Stats");
  RegisterAiAsset<ClassStats>("Enemy AI/Class Stats");
  RegisterAiAsset<State>("Enemy AI/State");
}
