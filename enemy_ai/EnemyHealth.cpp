// Hits, head shots, the health bar and the ragdoll death of a state-machine enemy.
#include "enemy_ai/EnemyHealth.h"

#include "enemy_ai/HealthBillboardManager.h"
#include "enemy_ai/StateController.h"
#include "level/Level.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/math/Rotation.h"
#include "platform/math/Scalar.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/ui/RectTransform.h"

using namespace peek;

namespace EnemyAI {

namespace {

// The layer of the animation controller that plays the hit reactions, and its resting state.
constexpr int kHitReactionLayer = 3;
constexpr const char* kHitReactionIdleState = "No hit";

const int kEnemyHitTriggerHash = Animator::StringToHash("Hit");

// The body, its looks and its sound stay with the corpse; everything that thinks or moves it goes.
bool StaysWithCorpse(const Component& c) {
  return dynamic_cast<const Collider*>(&c) || dynamic_cast<const Rigidbody*>(&c) ||
         dynamic_cast<const Animator*>(&c) || dynamic_cast<const NavMeshAgent*>(&c) ||
         dynamic_cast<const MeshRenderer*>(&c) || dynamic_cast<const SkinnedMeshRenderer*>(&c) ||
         dynamic_cast<const AudioSource*>(&c) ||
         dynamic_cast<const LineRenderer*>(&c) || dynamic_cast<const ParticleEffect*>(&c) ||
         dynamic_cast<const Light*>(&c);
}

}  // namespace

void EnemyHealth::Describe(TypeBuilder<EnemyHealth>& t) {
  t.Base<HealthManager>()
      .Field("health", &EnemyHealth::health)
      .Field("healthHUD", &EnemyHealth::healthHUD)
      .Field("bloodSample", &EnemyHealth::bloodSample)
      .Field("headshot", &EnemyHealth::headshot)
      .Field("totalHealth", &EnemyHealth::totalHealth_)
      .Method("Kill", &EnemyHealth::Kill)
      .Method("Damage", &EnemyHealth::Damage);
}

void EnemyHealth::OnSceneLoaded() {
  if (healthHUD && !hud_) hud_ = Instantiate(*healthHUD.prototype->root, &owner());
}

void EnemyHealth::OnCreate() {
  if (healthHUD && !hud_) hud_ = Instantiate(*healthHUD.prototype->root, &owner());  // made outside a scene load
  totalHealth_ = health;
  if (SceneObject* h = hud_.Get()) {
    if (Transform* barChild = h->transform().Find("Bar")) healthBar_ = barChild->owner().GetComponent<RectTransform>();
    healthUI_ = h->GetComponent<HealthBillboardManager>();
    if (RectTransform* r = healthBar_.Get()) originalBarScale_ = r->width();
  }
  Animator* animator = GetComponent<Animator>();
  anim_ = animator;
  controller_ = GetComponent<StateController>();
  // The gun is the right hand's child that holds a "muzzle".
  if (animator)
    if (Transform* hand = animator->GetBoneTransform(HumanBone::RightHand))
      for (Transform* child : hand->children())
        if (child->Find("muzzle")) {
          weapon_ = &child->owner();
          break;
        }
}

void EnemyHealth::TakeDamage(Vec3 location, Vec3 direction, float damage, Collider* bodyPart, SceneObject* origin) {
  Animator* animator = anim_.Get();
  if (!dead && headshot && bodyPart && animator) {
    Transform* head = animator->GetBoneTransform(HumanBone::Head);
    if (head && &bodyPart->owner() == &head->owner()) {
      damage *= kHeadShotFactor;
      if (SceneObject* gc = World::Get().FindWithTag("GameController"))
        World::Get().SendMessage(*gc, "HeadShotCallback", {}, SendOptions::DontRequireReceiver);
    }
  }
  if (bloodSample)
    if (SceneObject* blood = Spawn(bloodSample, location, LookRotation(-direction, kUp), &owner()))
      World::Get().Destroy(blood, kBloodLifetime);
  health -= damage;
  if (!dead) {
    // A reaction already playing (or on its way in or out) is not restarted.
    if (animator && !animator->IsInTransition(kHitReactionLayer) && animator->GetCurrentStateInfo(kHitReactionLayer).IsName(kHitReactionIdleState))
      animator->SetTrigger(kEnemyHitTriggerHash);
    if (HealthBillboardManager* ui = healthUI_.Get()) ui->SetVisible();
    UpdateHealthBar();
    // The controller may have been added after this component (tools, tests): look again when missing.
    if (!controller_) controller_ = GetComponent<StateController>();
    if (StateController* c = controller_.Get()) {
      c->variables.feelAlert = true;
      if (SceneObject* target = c->aimTarget.Get()) c->personalTarget = target->transform().position();
    }
  }
  if (health <= 0.0f) {
    if (!dead) {
      Kill();
      // In a level the death counts toward the cover point's quota like a cover-cycle enemy's (once, not per
      // hit of the corpse); the demonstration scenes run no level.
      if (Level* level = Level::current) level->CheckEnemyKill();
    }
    if (SceneObject* player = World::Get().FindWithTag("Player"))
      World::Get().SendMessage(*player, "OnEnemyKilled", {}, SendOptions::DontRequireReceiver);
    // The ragdoll's root body takes the push; the joints pass it on to the rest.
    Rigidbody* body = GetComponent<Rigidbody>();
    if (!body) body = GetComponentInChildren<Rigidbody>();
    if (body) body->AddForce(Normalized(direction) * kDeathPush, ForceMode::Impulse);
  }
}

void EnemyHealth::UpdateHealthBar() {
  RectTransform* bar = healthBar_.Get();
  if (!bar || totalHealth_ == 0.0f) return;
  bar->SetWidth(originalBarScale_ * Clamp(health, 0.0f, totalHealth_) / totalHealth_);
}

void EnemyHealth::Kill() {
  World& world = World::Get();
  for (const auto& c : owner().components())
    if (c.get() != this && !StaysWithCorpse(*c)) world.Destroy(c.get());
  if (NavMeshAgent* agent = GetComponent<NavMeshAgent>()) world.Destroy(agent);
  RemoveAllForces();
  if (Animator* animator = anim_.Get()) animator->SetEnabled(false);
  if (SceneObject* w = weapon_.Get()) world.Destroy(w);
  if (SceneObject* h = hud_.Get()) world.Destroy(h);
  dead = true;
}

void EnemyHealth::RemoveAllForces() {
  for (Rigidbody* body : owner().GetComponentsInChildren<Rigidbody>(true)) {
    body->SetIsKinematic(false);
    body->SetVelocity(kZero3);
    body->SetAngularVelocity(kZero3);
  }
}

void EnemyHealth::Damage(float amount) {
  const Vec3 chest = transform().position() + kUp * 1.3f;
  TakeDamage(chest, transform().forward() * -1.0f, amount, nullptr, nullptr);
}

}  // namespace EnemyAI
