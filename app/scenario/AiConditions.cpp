// An enemy's AI variables: the per-enemy memory its shared actions and decisions keep (timers, counters,
// alert flags), read by name from its StateController. Its current state is the controller's field
// "currentState" (the state asset's path), read with a field condition.
#include <string_view>

#include "app/scenario/StateConditions.h"
#include "app/scenario/StepHelpers.h"
#include "app/scenario/ValueMatch.h"
#include "enemy_ai/StateController.h"
#include "platform/core/SceneObject.h"

namespace peek::scenario {

namespace {
using nlohmann::json;
using EnemyAI::EnemyVariables;

struct Variable {
  std::string_view name;
  json (*read)(const EnemyVariables&);
};

#define PEEK_AI_VARIABLE(member) {#member, [](const EnemyVariables& v) { return json(v.member); }}
constexpr Variable kVariables[] = {
    PEEK_AI_VARIABLE(feelAlert),        PEEK_AI_VARIABLE(hearAlert),       PEEK_AI_VARIABLE(advanceCoverDecision),
    PEEK_AI_VARIABLE(waitRounds),       PEEK_AI_VARIABLE(repeatShot),      PEEK_AI_VARIABLE(waitInCoverTimer),
    PEEK_AI_VARIABLE(coverTime),        PEEK_AI_VARIABLE(patrolTimer),     PEEK_AI_VARIABLE(shotTimer),
    PEEK_AI_VARIABLE(startShootTimer),  PEEK_AI_VARIABLE(currentShots),    PEEK_AI_VARIABLE(shotsInRound),
    PEEK_AI_VARIABLE(blindEngageTimer),
};
#undef PEEK_AI_VARIABLE

std::string VariableNames() {
  std::string names;
  for (const Variable& v : kVariables) names += (names.empty() ? "" : ", ") + std::string(v.name);
  return names;
}
}  // namespace

bool AiVariableCondition(const json& step, bool* holds, std::string* message) {
  std::string name;
  if (!RequireString(step, "ai_variable", name, message)) return false;
  const Variable* variable = nullptr;
  for (const Variable& v : kVariables)
    if (v.name == name) variable = &v;
  if (!variable) return Malformed(message, "no AI variable \"" + name + "\"; there are " + VariableNames());
  SceneObject* obj = FindObject(step, message);
  if (!obj) return false;
  const EnemyAI::StateController* controller =
      obj->destroyQueued() ? nullptr : obj->GetComponent<EnemyAI::StateController>();
  if (!controller) {
    *message = "\"" + obj->name + "\" has no StateController";
    return false;
  }
  return CompareValue(step, variable->read(controller->variables), "AI variable \"" + name + "\"", holds, message);
}

}  // namespace peek::scenario
