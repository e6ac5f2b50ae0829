// Registers the enemy AI's state machine: its components, and every asset kind under its editor menu name.
#include "enemy_ai/AiStats.h"
#include "enemy_ai/AlertManagement.h"
#include "enemy_ai/ShotEffectLifetime.h"
#include "enemy_ai/State.h"
#include "enemy_ai/StateController.h"
#include "enemy_ai/actions/AttackAction.h"
#include "enemy_ai/actions/CoverActions.h"
#include "enemy_ai/actions/DebugAimAction.h"
#include "enemy_ai/actions/MoveActions.h"
#include "enemy_ai/decisions/CombatDecisions.h"
#include "enemy_ai/decisions/SenseDecisions.h"
#include "enemy_ai/decisions/SimpleDecisions.h"
#include "game_types.h"

// Ties the classes of the enemy state machine to the names they are registered under. Components
// go to the platform's registry under their bare class name, while stats, states, actions and
// decisions go through RegisterAiAsset under a slash-separated menu path. The calls pass nothing
// to one another; each pairs one class with one name.
void RegisterEnemyAiBrainTypes() {
  using namespace EnemyAI;
  peek::RegisterComponent<StateController>("StateController");
  peek::RegisterComponent<AlertManagement>("AlertManagement");
  peek::RegisterComponent<ShotEffectLifetime>("ShotEffectLifetime");
  RegisterAiAsset<GeneralStats>("Enemy AI/General Stats");
  RegisterAiAsset<ClassStats>("Enemy AI/Class Stats");
  RegisterAiAsset<State>("Enemy AI/State");

  // The path is written out by hand, not derived from the class, so renaming a class leaves its
  // menu entry as it was.
  RegisterAiAsset<AttackAction>("Enemy AI/Actions/Attack");
  RegisterAiAsset<ExitFocusAction>("Enemy AI/Actions/Exit Focus");
  RegisterAiAsset<FindCoverAction>("Enemy AI/Actions/Find Cover");
  RegisterAiAsset<FocusMoveAction>("Enemy AI/Actions/Focus Move");
  RegisterAiAsset<GoToShotSpotAction>("Enemy AI/Actions/Go To Shot Spot");
  RegisterAiAsset<PatrolAction>("Enemy AI/Actions/Patrol");
  RegisterAiAsset<ReloadAction>("Enemy AI/Actions/Reload");
  // The spelling is not uniform: this entry has a small "to", while Go To Shot Spot has a capital
  // one.
  RegisterAiAsset<ReturnToCoverAction>("Enemy AI/Actions/Return to Cover");
  RegisterAiAsset<SearchAction>("Enemy AI/Actions/Search");
  RegisterAiAsset<SpotFocusAction>("Enemy AI/Actions/Spot Focus");
  RegisterAiAsset<TakeCoverAction>("Enemy AI/Actions/Take Cover");
  RegisterAiAsset<DebugAimAction>("Enemy AI/Actions/Debug Aim");

  RegisterAiAsset<AdvanceCoverDecision>("Enemy AI/Decisions/Advance Cover");
  RegisterAiAsset<ClearShotDecision>("Enemy AI/Decisions/Clear Shot");
  RegisterAiAsset<EndBurstDecision>("Enemy AI/Decisions/End Burst");
  RegisterAiAsset<EngageDecision>("Enemy AI/Decisions/Engage");
  RegisterAiAsset<FeelAlertDecision>("Enemy AI/Decisions/Feel Alert");
  RegisterAiAsset<FocusDecision>("Enemy AI/Decisions/Focus");
  RegisterAiAsset<HearDecision>("Enemy AI/Decisions/Hear");
  RegisterAiAsset<LookDecision>("Enemy AI/Decisions/Look");
  RegisterAiAsset<ReachedPointDecision>("Enemy AI/Decisions/Reached Point");
  // Shares its last part with the Take Cover action; only the Decisions folder in the path tells
  // the two names apart, so keep the folder when adding entries.
  RegisterAiAsset<TakeCoverDecision>("Enemy AI/Decisions/Take Cover");
  RegisterAiAsset<TargetDeadDecision>("Enemy AI/Decisions/Target Dead");
  RegisterAiAsset<WaitedDecision>("Enemy AI/Decisions/Waited");
}
