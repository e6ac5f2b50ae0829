// The Animator component: one character's running copy of an animation controller asset (parameter
// values, the current state of each layer, cross-fades), its humanoid bones by role, root motion and
// movement velocity. The animation service advances every live Animator once per frame, after the
// scheduled calls and routines and before the after-update hooks:
//   1. state machines advance (transitions, triggers consumed, events call named methods)
//   2. root motion: handed to an "OnRootMotion" method of the object's components when one is
//      registered, else applied to the transform when applyRootMotion is set
//   3. the states' poses are written to the bones: a state's clip from the character's model, stretched
//      over the state's pass, or else its procedural pose
//   4. the IK pass: OnIKPass(layer) on the object's components, for each layer with the IK flag
// so code in OnLateUpdate sees this frame's pose and may override bones after it.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/HumanBone.h"
#include "platform/anim/HumanSkeleton.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Types.h"

namespace peek {


// A snapshot of one layer's state (current, or next while cross-fading).
struct AnimatorStateInfo {
  const AnimatorState* state = nullptr;  ///< nullptr: no such layer or no state
  int nameHash = 0;
  float normalizedTime = 0.0f;  ///< passes since the state was entered; 2.5 = half-way through the third pass
  float length = 0.0f;          ///< seconds of one pass at speed 1
  bool loop = false;

  bool IsName(std::string_view name) const;
  const std::string& name() const;
};

class Animator : public Component {
public:
  // --- fields (content) ----------------------------------------------------
  ControllerRef controller;
  std::string skeleton = "skeletons/humanoid.json";  ///< humanoid description; empty: no bones
  std::string model;              ///< glTF model whose clips the states name and whose proportions the bones take; empty: none
  bool buildBones = true;         ///< create the skeleton's missing bone objects on creation
  bool applyRootMotion = false;   ///< move the object by the states' root motion when no handler takes it
  bool proceduralPoses = true;    ///< write the states' poses to the bones each frame
  float speed = 1.0f;             ///< playback rate of every layer. [>= 0]

  static void Describe(TypeBuilder<Animator>& t);

  // A stable id for a parameter or state name (32-bit FNV-1a), the same in every run.
  static int StringToHash(std::string_view name);

  // Loads a controller by content path and starts it at its defaults. False (error line) when it fails.
  bool SetController(const std::string& path);
  const AnimatorController* runtimeController() const { return controller.get(); }

  // --- parameters ----------------------------------------------------------
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  void SetFloat(int id, float value);
  // Damped set: moves toward value with a critically damped spring of dampTime seconds over deltaTime.
  void SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    SetFloat(StringToHash(name), value, dampTime, deltaTime);
  }
  void SetFloat(int id, float value, float dampTime, float deltaTime);
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  void SetBool(int id, bool value);
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
  void SetInteger(int id, int value);
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void SetTrigger(int id);
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  void ResetTrigger(int id);

  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  float GetFloat(int id) const;
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  bool GetBool(int id) const;  ///< also reads a trigger: true while it is set
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
  int GetInteger(int id) const;
  bool HasParameter(int id) const;

  // --- layers and states ---------------------------------------------------
  int layerCount() const;
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);
  AnimatorStateInfo GetCurrentStateInfo(int layer) const;
  AnimatorStateInfo GetNextStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  // Jumps a layer to a state by name, without a cross-fade.
  void Play(std::string_view stateName, int layer = 0);
  // The same by the state's name id (AnimatorStateInfo::nameHash), as recorded poses hold it.
  void Play(int stateNameHash, int layer = 0);

  // --- bones, root motion, velocity ----------------------------------------
  // The bone of a role, nullptr when the skeleton has none (or it was destroyed).
  Transform* GetBoneTransform(HumanBone role) const;
  // Re-reads bone objects and their rest rotations (after bones were added or replaced).
  void BindBones();
  Vec3 velocity() const { return velocity_; }     ///< m/s of the body's world position over the last frame
  Vec3 deltaPosition() const { return deltaPosition_; }  ///< this frame's root displacement, world metres
  Quat deltaRotation() const { return deltaRotation_; }  ///< this frame's root rotation, world

  // --- frame steps (the animation service) --------------------------------
  void AdvanceStateMachines(float deltaTime);
  void ApplyRootMotion();
  void ApplyPose();
  void RunIKPass();
  void UpdateVelocity(float deltaTime);

  void OnCreate() override;
  // Loads the skeleton and model, builds and binds the bones and readies the controller's state: what
  // creation does, done ahead (the animation service prepares every animator of a scene at its load, so an
  // enemy group that wakes in play does not import and build in that frame). Repeated calls do nothing.
  void Prepare();
  void OnEnable() override;

private:
  struct ParameterValue {
    float f = 0.0f;
    int i = 0;
    bool b = false;
    float dampVelocity = 0.0f;
  };
  struct LayerRuntime {
    int current = 0;
    float time = 0.0f;  ///< normalised time of the current state
    int next = -1;      ///< destination of the cross-fade, -1 when none
    float nextTime = 0.0f;
    float fadeElapsed = 0.0f;  ///< seconds
    float fadeDuration = 0.0f;
    float weight = 1.0f;
    bool fresh = true;  ///< the current state was just entered: its time-0 events and exit times count
  };

  // The runtime is built lazily on first use (content sets the controller field after construction),
  // so readers may build it too: hence mutable.
  mutable const AnimatorController* bound_ = nullptr;  // controller the runtime below was built for
  mutable std::vector<ParameterValue> values_;
  mutable std::vector<LayerRuntime> layers_;
  mutable std::vector<int> warned_;  // parameter ids already reported as missing

  std::shared_ptr<const HumanSkeleton> skeletonAsset_;
  std::shared_ptr<const struct Model> modelAsset_;
  const AnimatorController* clipsBoundTo_ = nullptr;  // controller the clip table below was built for
  std::vector<std::vector<const struct AnimationClip*>> stateClips_;  // [layer][state], nullptr: no clip
  std::array<Ref<SceneObject>, kHumanBoneCount> bones_{};
  std::array<Quat, kHumanBoneCount> restRotation_{};
  Vec3 hipsRestPosition_{0.0f};
  bool bonesBound_ = false;
  bool prepared_ = false;
  bool preparedBuild_ = false;
  std::string preparedSkeleton_, preparedModel_;  // what Prepare last did its work for

  Vec3 velocity_{0.0f};
  Vec3 lastPosition_{0.0f};
  bool hasLastPosition_ = false;
  Vec3 deltaPosition_{0.0f};
  Quat deltaRotation_ = kIdentity;

  bool EnsureRuntime() const;
  int ParameterIndex(int id, ParameterType type, const char* op) const;
  bool ConditionsHold(const StateTransition& t) const;
  bool ExitTimeReached(const StateTransition& t, const AnimatorState& s, float from, float to, bool fresh) const;
  const StateTransition* PickTransition(const AnimatorLayer& layer, const LayerRuntime& rt, float from) const;
  void StartTransition(LayerRuntime& rt, const StateTransition& t);
  void FireEvents(const AnimatorState& s, float from, float to, bool inclusive);
  void FireEvent(const AnimationEvent& e);
  AnimatorStateInfo Info(int layer, bool next) const;
  void ComputeRootMotion(float deltaTime);
  void BindClips();
  struct LayerPose;
  void SampleState(const AnimatorState& s, const AnimationClip* clip, float time, LayerPose& out) const;
};

}  // namespace peek
