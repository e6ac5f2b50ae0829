// The base of the soldier's behaviours: finds the manager and derives the behaviour's code.
#include "soldier/GenericBehaviour.h"

#include <functional>
#include <string_view>
#include <typeinfo>

#include "platform/anim/Animator.h"
#include "soldier/BasicBehaviour.h"

void GenericBehaviour::OnCreate() {
  behaviourManager = GetComponent<BasicBehaviour>();
  speedFloat = peek::Animator::StringToHash("Speed");
  canSprint = true;
  // The code tells behaviour types apart within one run; 0 is kept for "no behaviour" (no lock).
  const std::size_t h = std::hash<std::string_view>{}(typeid(*this).name());
  behaviourCode = static_cast<int>(h & 0x7fffffff);
  if (behaviourCode == 0) behaviourCode = 1;
  // No call back into the manager: it finds the behaviours on its object by itself.
}

void GenericBehaviour::Describe(peek::TypeBuilder<GenericBehaviour>& t) {
  t.Field("canSprint", &GenericBehaviour::canSprint);
}
