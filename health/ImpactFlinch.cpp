// The struck body's hit reaction: the first character with a "hit" trigger among the colliders at the impact.
#include "health/ImpactFlinch.h"

#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace {
// Kept, with room made at start-up: an impact in play allocates nothing for its query.
std::vector<peek::Collider*> impactFound = [] {
  std::vector<peek::Collider*> v;
  v.reserve(64);
  return v;
}();
}  // namespace

void ImpactFlinch::OnStart() {
  static const int kHit = peek::Animator::StringToHash("hit");
  std::vector<peek::Collider*>& found = impactFound;
  peek::Physics::OverlapSphere(found, transform().position(), radius, mask);
  for (peek::Collider* c : found) {
    // The character is the collider's object or one above it (colliders may sit on bones).
    for (peek::Transform* t = &c->transform(); t; t = t->parent()) {
      peek::Animator* anim = t->owner().GetComponent<peek::Animator>();
      if (!anim) continue;
      if (anim->HasParameter(kHit)) {
        anim->SetTrigger(kHit);
        return;
      }
      break;
    }
  }
}
