// The struck body's hit reaction: the first character with a "hit" trigger among the colliders at the impact.
#include "health/ImpactFlinch.h"

#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

void ImpactFlinch::OnStart() {
  static const int kHit = peek::Animator::StringToHash("hit");
  static std::vector<peek::Collider*> found;  // kept: an impact in play allocates nothing for its query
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
