// The state's frame: actions, then transitions, and the entry hooks of a state that becomes current.
#include "enemy_ai/State.h"

#include "enemy_ai/StateController.h"

namespace EnemyAI {

// Entries are dereferenced unchecked, relying on Validate to refuse a null action.
void State::DoActions(StateController& controller) {
  for (const AiRef<Action>& a : actions) a->Act(controller);
}

// Running the decisions' hooks in reverse means that when two of them write the same per-enemy
// field, the value from the earlier transition stays.
void State::OnEnableActions(StateController& controller) {
  for (const AiRef<Action>& a : actions) a->OnEnableAction(controller);
  for (auto it = transitions.rbegin(); it != transitions.rend(); ++it) it->decision->OnEnableDecision(controller);
}

// A change is detected by comparing currentState with this state, so a branch naming the remain
// state, or this state itself, counts as staying and the next transition is tested. With three
// transitions where the second leads elsewhere, the third decision is not asked. The new state's
// actions first run on the next update.
void State::CheckTransitions(StateController& controller) {
  for (const Transition& t : transitions) {
    const bool result = t.decision->Decide(controller);
    controller.TransitionToState(result ? t.trueState.get() : t.falseState.get(), t.decision.get());
    if (controller.currentState.get() != this) {
      controller.currentState->OnEnableActions(controller);
      return;
    }
  }
}

// Only actions are checked here, because the transition reader already rejects missing parts.
// Empty lists pass.
bool State::Validate(std::string* problem) const {
  for (std::size_t i = 0; i < actions.size(); ++i)
    if (!actions[i]) {
      *problem = "actions/" + std::to_string(i) + ": an action path is needed, not null";
      return false;
    }
  return true;
}

}  // namespace EnemyAI

namespace peek {

bool FieldCodec<EnemyAI::Transition>::Read(const nlohmann::json& j, EnemyAI::Transition& v, LoadContext& ctx) {
  if (!j.is_object()) return ctx.Fail("expected a transition {decision, trueState, falseState}, got " + JsonKindName(j));
  // Clearing first leaves the refs of omitted keys empty, so the checks after the loop catch them
  // instead of accepting old values.
  v = {};
  for (auto it = j.begin(); it != j.end(); ++it) {
    LoadContext::Scope s(ctx, it.key());
    bool ok = true;
    if (it.key() == "decision") {
      ok = FieldCodec<EnemyAI::AiRef<EnemyAI::Decision>>::Read(it.value(), v.decision, ctx);
    } else if (it.key() == "trueState") {
      ok = FieldCodec<EnemyAI::AiRef<EnemyAI::State>>::Read(it.value(), v.trueState, ctx);
    } else if (it.key() == "falseState") {
      ok = FieldCodec<EnemyAI::AiRef<EnemyAI::State>>::Read(it.value(), v.falseState, ctx);
    } else if (it.key() != "comment") {
      return ctx.Fail("unknown field \"" + it.key() + "\" of a transition");
    }
    if (!ok) return false;
  }
  if (!v.decision) return ctx.Fail("a transition needs a decision");
  if (!v.trueState || !v.falseState)
    return ctx.Fail("a transition needs both trueState and falseState (use the remain state to stay)");
  return true;
}

// A "comment" key is accepted on reading but not stored, so writing a transition back drops it.
nlohmann::json FieldCodec<EnemyAI::Transition>::Write(const EnemyAI::Transition& v) {
  return {{"decision", FieldCodec<EnemyAI::AiRef<EnemyAI::Decision>>::Write(v.decision)},
          {"trueState", FieldCodec<EnemyAI::AiRef<EnemyAI::State>>::Write(v.trueState)},
          {"falseState", FieldCodec<EnemyAI::AiRef<EnemyAI::State>>::Write(v.falseState)}};
}

}  // namespace peek
