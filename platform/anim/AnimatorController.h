// Animation controller assets (content/anim/*.json): parameters, layers of state machines, transitions
// and events. An asset is loaded once per path and shared by every Animator that names it.
//
//   {"parameters": [{"name": "Speed", "type": "float", "default": 0}, {"name": "die", "type": "trigger"}],
//    "layers": [{"name": "Base", "weight": 1, "ikPass": true, "defaultState": "Idle",
//      "states": [{"name": "Idle", "duration": 1, "loop": true, "speed": 1, "pose": "idle", "clip": "idle",
//                  "rootSpeed": 0, "rootSpeedParameter": "Speed", "rootTurnParameter": "AngularSpeed",
//                  "rootSideSpeed": 0,
//                  "events": [{"time": 0.9, "method": "EndReloadWeapon"}],
//                  "transitions": [{"to": "Run", "conditions": [{"parameter": "Speed", "mode": "greater",
//                                   "threshold": 0.1}], "hasExitTime": false, "exitTime": 1, "duration": 0.2}]}],
//      "anyState": [{"to": "Die", "conditions": [{"parameter": "die", "mode": "if"}], "duration": 0.1}]}]}
//
// Condition modes: "greater", "less", "equals", "notequal" (float and int), "if", "ifnot" (bool, trigger).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/FieldCodec.h"

namespace peek {

enum class ParameterType { Float, Int, Bool, Trigger };
enum class ConditionMode { Greater, Less, Equals, NotEqual, If, IfNot };

struct AnimatorParameter {
  std::string name;
  int id = 0;  ///< Animator::StringToHash(name)
  ParameterType type = ParameterType::Float;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

struct TransitionCondition {
  int parameter = -1;  ///< index into the controller's parameters
  ConditionMode mode = ConditionMode::If;
  float threshold = 0.0f;
};

struct StateTransition {
  int destination = -1;  ///< state index in the layer
  std::vector<TransitionCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;  ///< normalised time of the source state at which the transition may start. [>= 0]
  float duration = 0.0f;  ///< seconds of cross-fade. [>= 0]
  bool canTransitionToSelf = false;  ///< any-state transitions only
};

struct AnimationEvent {
  float time = 0.0f;  ///< normalised time in one pass of the state. [0, 1]
  std::string method;  ///< registered method called on the object's components
  nlohmann::json argument;  ///< null: the method takes none
};

struct AnimatorState {
  std::string name;
  int nameHash = 0;
  float duration = 1.0f;  ///< seconds of one pass at speed 1. [> 0]
  bool loop = true;
  float speed = 1.0f;     ///< playback rate. [>= 0]
  std::string pose;       ///< procedural pose name; empty: this state leaves the bones alone
  int poseId = -1;
  std::string clip;       ///< clip of the character's model played over the state's pass; the pose stands in without one
  float rootSpeed = 0.0f;  ///< metres per second along the body's forward, times rootSpeedParameter when set
  int rootSpeedParameter = -1;
  float rootSideSpeed = 0.0f;  ///< metres per second along the body's right (negative: to its left)
  int rootTurnParameter = -1;  ///< float parameter in radians per second about the vertical axis
  std::vector<AnimationEvent> events;
  std::vector<StateTransition> transitions;
};

struct AnimatorLayer {
  std::string name;
  float weight = 1.0f;  ///< [0, 1]; the first layer always counts fully
  bool ikPass = false;
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<StateTransition> anyState;
};

struct AnimatorController {
  std::string file;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  int FindParameter(int id) const;
  int FindParameter(std::string_view name) const;

  // Loads and caches by content path; nullptr with one error line naming the file and the place.
  static std::shared_ptr<const AnimatorController> Load(const std::string& path, std::string* error = nullptr);
  // Parses an asset held in memory (tests, tools).
  static std::shared_ptr<const AnimatorController> Parse(const nlohmann::json& j, const std::string& file,
                                                         std::string* error);
  static void ClearCache();
};

// A controller named by its content path in a component's fields.
struct ControllerRef {
  std::string path;
  std::shared_ptr<const AnimatorController> asset;
  const AnimatorController* get() const { return asset.get(); }
  explicit operator bool() const { return asset != nullptr; }
};

template <>
struct FieldCodec<ControllerRef> {
  static const char* TypeName() { return "animation controller"; }
  static bool Read(const nlohmann::json& j, ControllerRef& v, LoadContext& ctx);
  static nlohmann::json Write(const ControllerRef& v) {
    return v.path.empty() ? nlohmann::json(nullptr) : nlohmann::json(v.path);
  }
  static void Copy(const ControllerRef& s, ControllerRef& d, const CloneMap&) { d = s; }
};

}  // namespace peek
