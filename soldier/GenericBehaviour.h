// The base of the soldier's behaviours: each one finds the soldier's behaviour manager on its own object,
// knows the "Speed" animation parameter and a code that tells the concrete behaviour apart. The manager
// collects the behaviours of its object and calls their Local* hooks; a behaviour never registers itself.
// Behaviours start disabled in content; the start countdown switches them on when the level begins.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class BasicBehaviour;

class GenericBehaviour : public peek::Component {
public:
  peek::Ref<BasicBehaviour> behaviourManager;  ///< the manager on the same object
  int speedFloat = 0;                          ///< identifier of the float parameter "Speed"
  bool canSprint = true;
  int behaviourCode = 0;                       ///< derived from the concrete class, unique per behaviour type

  void OnCreate() override;

  // Hooks the manager dispatches to the behaviour it runs: the overriding ones while any overrides and no
  // lock is set, otherwise the current one.
  virtual void LocalUpdate() {}
  virtual void LocalFixedUpdate() {}
  virtual void LocalLateUpdate() {}

  int GetBehaviourCode() const { return behaviourCode; }
  bool AllowSprint() const { return canSprint; }

  static void Describe(peek::TypeBuilder<GenericBehaviour>& t);
};
