// The course trigger's two messages, sent upward from the trigger's object.
#include "flow/LevelTrigger.h"

#include "platform/core/World.h"
#include "platform/physics/Collider.h"

using namespace peek;

namespace {
bool IsPlayer(const Collider& other) { return other.owner().CompareTag("Player"); }
}  // namespace

void LevelTrigger::OnTriggerEnter(Collider& other) {
  if (IsPlayer(other)) World::Get().SendMessageUpwards(owner(), "ToggleLevel");
}

void LevelTrigger::OnTriggerStay(Collider& other) {
  if (IsPlayer(other)) World::Get().SendMessageUpwards(owner(), "CheckLevel");
}
