// Damage, the health bar and label, the critical blink and the death sequence of the soldier.
//
// A hit with no origin (no shooter to point at): health, bar, blink, death and sound are handled in full,
// and no hurt indicator is drawn, since an indicator must point at someone.
#include "health/PlayerHealth.h"

#include <string>

#include "level/Level.h"
#include "health/BlinkHUD.h"
#include "health/HurtHUD.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Clock.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/math/Scalar.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"
#include "soldier/GenericBehaviour.h"

using namespace peek;

// Takes hits off the soldier's health and shows the result on the HUD. OnCreate looks up the HUD
// parts and records full health and full bar width, which later updates scale against. TakeDamage
// then lowers health, refreshes the bar, points an indicator at the shooter, and either runs Kill
// or starts the critical blink, while OnUpdate lets the placeholder trail behind the bar. A
// missing HUD part leaves a null reference, which its users test before use.
void PlayerHealth::Describe(TypeBuilder<PlayerHealth>& t) {
  t.Base<HealthManager>()
      .Field("health", &PlayerHealth::health)
      .Field("criticalHealth", &PlayerHealth::criticalHealth)
      .Field("healthHUD", &PlayerHealth::healthHUD)
      .Field("deathClip", &PlayerHealth::deathClip)
      .Field("hitClips", &PlayerHealth::hitClips)
      .Field("hurtTemplate", &PlayerHealth::hurtTemplate)
      .Field("decayFactor", &PlayerHealth::decayFactor).RangeAbove(0)
      .Field("totalHealth", &PlayerHealth::totalHealth)
      .Field("critical", &PlayerHealth::critical)
      .Method("Damage", &PlayerHealth::Damage)
      .Method("UpdateHealthBar", &PlayerHealth::UpdateHealthBar)
      .Method("Kill", &PlayerHealth::Kill)
      .Method("IsFullLife", &PlayerHealth::IsFullLife);
}

namespace {
// The cast drops the fraction, so 0.6 health reads "0" although the soldier is still alive.
std::string TruncatedLabel(float health) { return std::to_string(static_cast<int>(health)); }

// Finds a component by its path below the root. A missing child and a child without the component
// both log the same error and give null.
template <class T>
T* ChildComponent(SceneObject& root, std::string_view path) {
  Transform* child = root.transform().Find(path);
  T* c = child ? child->owner().GetComponent<T>() : nullptr;
  if (!c) Log::Error("PlayerHealth: the health HUD \"" + root.name + "\" has no \"" + std::string(path) + "\"");
  return c;
}
}  // namespace

void PlayerHealth::OnSceneLoaded() {
  if (!hurtHUD) hurtHUD = owner().AddComponent<HurtHUD>();
}

void PlayerHealth::OnCreate() {
  // Must be taken before any damage, since the bar's proportion and IsFullLife both measure
  // against it.
  totalHealth = health;
  if (SceneObject* hud = healthHUD.Get()) {
    criticalHud = ChildComponent<BlinkHUD>(*hud, "Bloodframe");
    healthBar = ChildComponent<RectTransform>(*hud, "HealthBar/Bar");
    placeHolderBar = ChildComponent<RectTransform>(*hud, "HealthBar/Placeholder");
    healthLabel = ChildComponent<Text>(*hud, "HealthBar/Label");
  }
  // Read while the bar still has its authored width; UpdateHealthBar overwrites that width later.
  if (RectTransform* bar = healthBar.Get()) originalBarScale = bar->width();
  if (Text* label = healthLabel.Get()) label->text = TruncatedLabel(health);
  if (!hurtHUD) hurtHUD = owner().AddComponent<HurtHUD>();  // made here when the player came without a scene load
  // Setup also empties the indicator map and picks up the current main camera.
  hurtHUD->Setup(healthHUD.Get(), hurtTemplate, decayFactor, &owner());
}

void PlayerHealth::TakeDamage(Vec3 location, Vec3 direction, float damage, Collider* bodyPart, SceneObject* origin) {
  health -= damage;
  UpdateHealthBar();
  // The shooter's hash is the indicator's key, so a repeated hit from one shooter brightens the
  // existing image.
  if (hurtTemplate && healthHUD && origin)
    if (HurtHUD* hurt = hurtHUD.Get()) hurt->DrawHurtUI(origin, HurtHUD::HashCodeOf(*origin));
  // Death is tested first, so a hit that takes health from 40 to 0 kills without starting the
  // blink. The `critical` flag keeps later hits from starting it again.
  if (health <= 0.0f) {
    Kill();
  } else if (health <= criticalHealth && !critical) {
    critical = true;
    if (BlinkHUD* blink = criticalHud.Get()) blink->StartBlink();
  }
  if (!hitClips.empty()) {
    const ClipRef& clip = hitClips[static_cast<std::size_t>(Random::Range(0, static_cast<int>(hitClips.size())))];
    Audio::PlayClipAtPoint(clip, location, kHitVolume);
  }
}

// Width is proportional to health: 25 of 100 on a 200-unit bar gives 50. A zero maximum gives zero
// width instead of a division by zero.
void PlayerHealth::UpdateHealthBar() {
  if (Text* label = healthLabel.Get()) label->text = TruncatedLabel(health);
  if (RectTransform* bar = healthBar.Get())
    bar->SetWidth(totalHealth != 0.0f ? originalBarScale * health / totalHealth : 0.0f);
}

void PlayerHealth::OnUpdate() {
  RectTransform* bar = healthBar.Get();
  RectTransform* placeholder = placeHolderBar.Get();
  if (!bar || !placeholder) return;
  // The placeholder moves only while it is wider than the bar, so it trails losses.
  if (placeholder->width() > bar->width()) {
    // Closes a share of the remaining gap, about 1/30 in a 1/60 s frame, so it slows as it nears.
    // The clamp stops a long frame from overshooting.
    const float t = Clamp01(2.0f * Time::deltaTime());
    placeholder->SetSize({Lerp(placeholder->width(), bar->width(), t), Lerp(placeholder->height(), bar->height(), t)});
  }
}

void PlayerHealth::Kill() {
  dead = true;
  SceneObject& player = owner();
  player.layer = Layers::NameToLayer("Default");
  player.tag = "Untagged";
  if (SceneObject* hud = healthHUD.Get()) {
    hud->SetActive(false);
    // The weapon HUD is looked up beside the health HUD, under the same parent, so it is hidden
    // only when both hang there.
    if (Transform* parent = hud->transform().parent())
      if (Transform* weaponHud = parent->Find("WeaponHUD")) weaponHud->owner().SetActive(false);
  }
  if (Animator* anim = player.GetComponent<Animator>()) {
    anim->SetBool("Aim", false);
    anim->SetBool("Cover", false);
    anim->SetFloat("Speed", 0.0f);
    anim->SetTrigger("die");
  }
  for (GenericBehaviour* behaviour : player.GetComponentsInChildren<GenericBehaviour>()) behaviour->SetEnabled(false);
  if (deathClip) Audio::PlayClipAtPoint(deathClip, player.transform().position(), kDeathVolume);
  Time::SetTimeScale(0.0f);
  // Without a level the game still freezes and the interstitial is still requested; just the fail
  // panel is skipped.
  if (Level* level = Level::current) {
    level->ShowFailPanel();
  } else {
    Log::Error("PlayerHealth: no GamePlayManager in the scene; no fail panel to show");
  }
  AdsManager::Get().ShowInterstitial();
}
