// Small steps several actions share: the enemy's animator, the aim request and the crouch.
#pragma once

#include "enemy_ai/EnemyAnimation.h"
#include "enemy_ai/StateController.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"

namespace EnemyAI::ActionSupport {

inline peek::Animator* Anim(StateController& c) {
  EnemyAnimation* a = c.enemyAnimation.Get();
  return a ? a->anim.Get() : nullptr;
}

// "Drop the aim": no pending request, weapon lowered.
inline void DropAim(StateController& c) {
  if (EnemyAnimation* a = c.enemyAnimation.Get()) a->AbortPendingAim();
}

// "Request the aim": the animation raises the weapon once the enemy faces its target.
inline void RequestAim(StateController& c) {
  if (EnemyAnimation* a = c.enemyAnimation.Get()) a->ActivatePendingAim();
}

inline void SetCrouch(StateController& c, bool on) {
  static const int crouch = peek::Animator::StringToHash("Crouch");
  if (peek::Animator* a = Anim(c)) a->SetBool(crouch, on);
}

inline bool Crouching(StateController& c) {
  static const int crouch = peek::Animator::StringToHash("Crouch");
  peek::Animator* a = Anim(c);
  return a && a->GetBool(crouch);
}

inline void SetSpeed(StateController& c, float speed) {
  if (peek::NavMeshAgent* nav = c.nav.Get()) nav->speed = speed;
}

}  // namespace EnemyAI::ActionSupport
