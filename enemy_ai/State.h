// A state of the enemy AI: the actions it runs each frame and the transitions it tests afterwards. States
// are shared assets; the per-enemy side (which state is current) lives in the StateController.
#pragma once

#include <vector>

#include "enemy_ai/Action.h"
#include "enemy_ai/AiAsset.h"
#include "enemy_ai/Decision.h"
#include "platform/math/Types.h"

namespace EnemyAI {

class State;

// One way out of a state: the decision picks trueState or falseState.
struct Transition {
  AiRef<Decision> decision;
  AiRef<State> trueState;
  AiRef<State> falseState;
};

}  // namespace EnemyAI

namespace peek {

// {"decision": path, "trueState": path, "falseState": path}; all three are required.
template <>
struct FieldCodec<EnemyAI::Transition> {
  static const char* TypeName() { return "transition"; }
  static bool Read(const nlohmann::json& j, EnemyAI::Transition& v, LoadContext& ctx);
  static nlohmann::json Write(const EnemyAI::Transition& v);
  static void Copy(const EnemyAI::Transition& s, EnemyAI::Transition& d, const CloneMap&) { d = s; }
};

}  // namespace peek

namespace EnemyAI {

class State : public AiAsset {
public:
  std::vector<AiRef<Action>> actions;          ///< run every frame, in order
  std::vector<Transition> transitions;         ///< tested after the actions, in order
  peek::Color sceneGizmoColor{0.5f, 0.5f, 0.5f, 1.0f};  ///< category marker for tools (blue, yellow, red)

  void DoActions(StateController& controller);
  // Entry hooks: the actions' in order, then the transitions' decisions from the last to the first.
  void OnEnableActions(StateController& controller);
  // At most one state change: the first transition whose branch names another state wins, and the new
  // state's entry hooks run at once.
  void CheckTransitions(StateController& controller);

  bool Validate(std::string* problem) const override;

  static void Describe(AiAssetBuilder<State>& b) {
    b.Field("actions", &State::actions)
        .Field("transitions", &State::transitions)
        .Field("sceneGizmoColor", &State::sceneGizmoColor);
  }
};

}  // namespace EnemyAI
