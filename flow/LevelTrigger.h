// A trigger volume of a course that reports the player's presence to the level-handling component above
// it: "ToggleLevel" when a collider tagged "Player" enters, "CheckLevel" on every physics step it stays.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class LevelTrigger : public peek::Component {
public:
  void OnTriggerEnter(peek::Collider& other) override;
  void OnTriggerStay(peek::Collider& other) override;

  static void Describe(peek::TypeBuilder<LevelTrigger>&) {}
};
