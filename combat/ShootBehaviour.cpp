// The soldier's weapons: slots, firing, the shot cycle, reloading, dropping and the fire button's peek.
#include "combat/ShootBehaviour.h"

#include <charconv>
#include <cmath>

#include "combat/AimBehaviour.h"
#include "combat/InteractiveWeapon.h"
#include "combat/ThirdPersonOrbitCam.h"
#include "enemies/Enemy.h"
#include "combat/CoverPointLookup.h"
#include "health/HealthManager.h"
#include "health/HitMarker.h"
#include "health/PlayerRecoilShake.h"
#include "movement/PointToPointCover.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Clock.h"
#include "platform/core/FloatChars.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/Spawning.h"
#include "platform/input/Input.h"
#include "platform/math/Rotation.h"
#include "platform/math/Scalar.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleEffect.h"
#include "soldier/BasicBehaviour.h"
#include "soldier/CoverBehaviour.h"
#include "soldier/MoveBehaviour.h"

using peek::SceneObject;
using peek::Transform;
using peek::Vec3;

namespace {
constexpr std::size_t kAssistCandidatesAhead = 64;  // enemies near the crosshair at once, with room
// The peek offsets PressDownShootBtnClick writes to the orbit camera's camOffset. Right and left
// mirror each other in x but not in z, where right uses -1.7 and left -2.0, so one can't be
// derived from the other by flipping a sign.
const Vec3 kPeekRightOffset{0.24f, 0.2f, -1.7f};
const Vec3 kSimpleOffset{0.2f, 0.2f, -2.0f};
const Vec3 kPeekLeftOffset{-0.24f, 0.2f, -2.0f};
// Where ResetCamera puts the camera back after a peek, once the delay started by the button's
// release has run out.
const Vec3 kRestOffset{0.2f, 0.0f, -3.2f};
// Local to the muzzle: DrawShoot applies it after the flash has been parented there.
const Vec3 kFlashEuler{0.0f, 0.0f, -90.0f};

// A plain, case-sensitive substring test: "cover_right_2" contains "right", "Cover_Right" does
// not.
bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
// The range is tested before the shift because shifting a 32-bit value by a negative count or by
// 32 and more is undefined. Layer 8, for example, tests bit 0x100.
bool InMask(peek::LayerMask mask, int layer) { return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0; }
}  // namespace

// Built as a complement: every layer is in the mask except the four named, so a layer added later
// is hit by shots unless it is listed here too.
peek::LayerMask ShootBehaviour::DefaultShotMask() {
  return ~peek::Layers::GetMask({"Ignore Raycast", "Player", "Enemy", "Cover"});
}

// Null while there is no behaviour manager or it has no animator, which is why each caller tests
// the result before using it.
peek::Animator* ShootBehaviour::Anim() const { return behaviourManager ? behaviourManager->anim.Get() : nullptr; }

// Gives null both for a slot out of range and for an empty one, so callers need a single test and
// may pass activeWeapon or weaponslotcount unchecked.
InteractiveWeapon* ShootBehaviour::WeaponAt(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(weapons.size())) return nullptr;
  return weapons[static_cast<std::size_t>(slot)].Get();
}

// The leading :: selects the free function from the cover point lookup. Without it the name would
// resolve to this member, which takes no argument.
SceneObject* ShootBehaviour::CurrentCoverPoint() const { return ::CurrentCoverPoint(pointToPointCover.Get()); }

void ShootBehaviour::SetCrosshair(const peek::Texture& texture) {
  if (AimBehaviour* aim = aimBehaviour.Get()) aim->crosshair = texture;
}

// The view's recoil shake: a PlayerRecoilShake on the player camera or below it (the lens on a child of the
// orbiting object), started by every shot.
void ShootBehaviour::ShakeView() {
  // Searched for on the first shot and then kept. While nothing has been found, every further shot
  // searches again, so a camera that turns up late still gets its shake.
  if (!viewShake_)
    if (SceneObject* camera = behaviourManager ? behaviourManager->playerCamera.Get() : nullptr)
      viewShake_ = camera->GetComponentInChildren<PlayerRecoilShake>();
  if (PlayerRecoilShake* shake = viewShake_.Get()) shake->ShakeOnShoot();
}

// Does nothing without an orbit camera. ShootWeapon sets the item's full angle here, and ShotDecay
// later eases it or returns it to zero.
void ShootBehaviour::SetRecoil(float degrees) {
  if (ThirdPersonOrbitCam* cam = behaviourManager ? behaviourManager->camScript.Get() : nullptr)
    cam->recoilAngle = degrees;
}

// --- start-up ----------------------------------------------------------------------------------------------

void ShootBehaviour::OnStart() {
  // Names are hashed once here and the ids reused by calls made in every frame. ChangeWeapon,
  // ShootWeapon and the aim pose read these ids, so they must be set before any of those run.
  weaponTypeInt = peek::Animator::StringToHash("Weapon");
  aimBool = peek::Animator::StringToHash("Aim");
  coveringBool = peek::Animator::StringToHash("Cover");
  blockedAimBool = peek::Animator::StringToHash("BlockedAim");
  changeWeaponTrigger = peek::Animator::StringToHash("ChangeWeapon");
  shootingTrigger = peek::Animator::StringToHash("Shooting");
  reloadBool = peek::Animator::StringToHash("Reload");
  crouchFloat_ = peek::Animator::StringToHash("Crouch");

  // Empties every slot as well as sizing the list, so items have to be handed over after this
  // point to stay in their slots.
  weapons.assign(kSlotCount, peek::Ref<InteractiveWeapon>());

  aimBehaviour = GetComponent<AimBehaviour>();
  pointToPointCover = GetComponent<PointToPointCover>();
  coverBehaviour = GetComponent<CoverBehaviour>();
  moveBehaviour = GetComponent<MoveBehaviour>();
  orbitcam = peek::World::Get().FindComponent<ThirdPersonOrbitCam>(true);
  gameController_ = peek::World::Get().FindWithTag("GameController");

  // These three serve as templates and start hidden. DrawShoot switches the one muzzle flash on
  // again for each shot, but clones the trail and the sparks.
  for (const auto* effect : {&muzzleFlash, &shot, &sparks})
    if (SceneObject* o = effect->Get()) o->SetActive(false);

  RecordBones();

  // The crosshair found at start-up becomes the unarmed one. It has to be read before the first
  // ChangeWeapon, which overwrites aim->crosshair.
  if (AimBehaviour* aim = aimBehaviour.Get()) originalCrosshair = aim->crosshair;
  shotDecay = originalShotDecay;
  // The first link of a chain: EnableWeapons schedules its own next call.
  Invoke("EnableWeapons", kEnableWeaponsDelay);
}

// Takes the rig apart into fields, so that the bones are held as references to scene objects and
// the measured values can be read by name. PoseRig puts it together again. Without an animator the
// fields stay as they are and the later pose calls get null bones.
void ShootBehaviour::RecordBones() {
  peek::Animator* anim = Anim();
  if (!anim) return;
  const AimPose::Rig rig = AimPose::SetUpRig(*anim, transform());
  // A bone the skeleton lacks stays null rather than being dereferenced for its owner.
  auto ref = [](Transform* t) { return t ? &t->owner() : nullptr; };
  hips = ref(rig.hips);
  spine = ref(rig.spine);
  chest = ref(rig.chest);
  rightHand = ref(rig.rightHand);
  leftArm = ref(rig.leftArm);
  initialRootRotation = rig.initialRootRotation;
  initialHipsRotation = rig.initialHipsRotation;
  initialSpineRotation = rig.initialSpineRotation;
  initialChestRotation = rig.initialChestRotation;
  castRelativeOrigin = rig.castRelativeOrigin;
  distToHand = rig.distToHand;
}

// The reverse of RecordBones, built anew for each pose call. A value added to the rig must be
// copied in both methods, or it reaches the pose code with its default.
AimPose::Rig ShootBehaviour::PoseRig() const {
  AimPose::Rig rig;
  auto bone = [](const peek::Ref<SceneObject>& r) { return r ? &r->transform() : nullptr; };
  rig.hips = bone(hips);
  rig.spine = bone(spine);
  rig.chest = bone(chest);
  rig.rightHand = bone(rightHand);
  rig.leftArm = bone(leftArm);
  rig.initialRootRotation = initialRootRotation;
  rig.initialHipsRotation = initialHipsRotation;
  rig.initialSpineRotation = initialSpineRotation;
  rig.initialChestRotation = initialChestRotation;
  rig.castRelativeOrigin = castRelativeOrigin;
  rig.distToHand = distToHand;
  return rig;
}

// Room made at load for what play hands over: the guns the hand takes and the aim assist's candidates.
void ShootBehaviour::OnSceneLoaded() {
  // An upper bound on what can be parented during play: each item of enable_weapons plus one for
  // each slot. With 5 listed items and 4 slots, room is made for 9 more children.
  const std::size_t guns = enable_weapons.size() + static_cast<std::size_t>(kSlotCount);
  Transform* hand = nullptr;
  peek::Animator* anim = Anim();
  if (!anim) anim = owner().GetComponentInChildren<peek::Animator>(true);  // its manager is not made yet
  if (anim) {
    anim->Prepare();  // the bones exist from here on (the animation service would do it next)
    hand = anim->GetBoneTransform(peek::HumanBone::RightHand);
  }
  // Both the hand and the soldier's own transform get the room, because AddWeapon parents an item
  // to the hand when there is one and to the soldier otherwise. The children already present are
  // added, since the reserve is for the total.
  if (hand) hand->ReserveChildren(hand->children().size() + guns);
  transform().ReserveChildren(transform().children().size() + guns);
  assistCandidates_.reserve(kAssistCandidatesAhead);
  AimAssist::ReserveSearch(kAssistCandidatesAhead);
  // Only capacity: the list keeps its size until OnStart assigns the slots, which then fit without
  // a new allocation.
  weapons.reserve(static_cast<std::size_t>(kSlotCount));
}

// Switches on one listed item per call and schedules itself again, so the items appear
// kEnableWeaponsDelay apart instead of all at once. With two items, the first call enables index
// 0, the second index 1, and the third finds the count at 2 and stops. An empty list ends at the
// first call.
void ShootBehaviour::EnableWeapons() {
  if (enable_weaponCount >= static_cast<int>(enable_weapons.size())) {
    CancelInvoke("EnableWeapons");
    return;
  }
  if (SceneObject* item = enable_weapons[static_cast<std::size_t>(enable_weaponCount)].Get()) item->SetActive(true);
  // Counted even when the entry was null. Otherwise a missing item would hold the chain at the
  // same index and the items after it would never appear.
  ++enable_weaponCount;
  Invoke("EnableWeapons", kEnableWeaponsDelay);
}

// --- slots -------------------------------------------------------------------------------------------------

bool ShootBehaviour::AddWeapon(InteractiveWeapon* newWeapon) {
  if (!newWeapon) return false;
  // Makes the write to the chosen slot further down valid even when the list has not been sized
  // yet.
  if (weapons.size() < static_cast<std::size_t>(kSlotCount)) weapons.resize(kSlotCount);
  // An item already in a slot (handed over directly, then met by its own pickup trigger) is taken in hand,
  // not added again: as its own "copy" it would destroy itself.
  for (int s = 1; s < kSlotCount; ++s)
    if (WeaponAt(s) == newWeapon) {
      // If the item is already the active one, ChangeWeapon puts it away and takes it out again,
      // but sees no change of slot and so plays no change animation.
      ChangeWeapon(activeWeapon, s);
      return true;
    }
  // The next slot to fill. The counter only goes up, as the drop in HandleButtons leaves it alone.
  const int slot = weaponslotcount;
  InteractiveWeapon* held = WeaponAt(slot);
  // Every slot taken (or emptied for good by drops): the item is refused and stays in the world, whole.
  if (slot >= kSlotCount) {
    peek::Log::Warning("No free weapon slot for \"" + newWeapon->label + "\": every slot has been used");
    return false;
  }
  // The item is parented first and placed afterwards, because the position and rotation it carries
  // are relative to its new parent.
  Transform& item = newWeapon->transform();
  if (SceneObject* hand = rightHand.Get()) {
    item.SetParent(&hand->transform(), true);
  } else {
    item.SetParent(&transform(), true);
  }
  item.SetLocalPosition(newWeapon->rightHandPosition);
  item.SetLocalRotation(peek::Euler(newWeapon->relativeRotation));
  if (held && held->label == newWeapon->label) {
    held->ResetBullets();
    ChangeWeapon(activeWeapon, slot);
    peek::World::Get().Destroy(&newWeapon->owner());
    return true;
  }
  // Stored before the call to ChangeWeapon, which looks the item up through its slot and would
  // step past a slot that is still empty.
  weapons[static_cast<std::size_t>(slot)] = newWeapon;
  // A new item re-arms ShootWeapon's warning about an empty slot, which is otherwise logged once
  // and then kept quiet.
  warnedEmptySlot_ = false;
  ChangeWeapon(activeWeapon, slot);
  ++weaponslotcount;
  return true;
}

// Puts the old item away, then takes out the one in the requested slot or in the next filled slot
// after it. Slot 0 means unarmed and ends the search. With 4 slots and items in 1 and 3, a request
// for 2 selects 3; with an item in 1 only, it passes 3, wraps to 0 and leaves the soldier unarmed.
void ShootBehaviour::ChangeWeapon(int oldWeapon, int newWeapon) {
  if (weapons.size() < static_cast<std::size_t>(kSlotCount)) weapons.resize(kSlotCount);
  if (oldWeapon > 0)
    if (InteractiveWeapon* old = WeaponAt(oldWeapon)) {
      // The muzzle is cleared along with the item, so that ending up unarmed does not leave
      // gunMuzzle pointing at a weapon that has been put away.
      old->owner().SetActive(false);
      gunMuzzle = nullptr;
      old->Toggle(false);
    }
  // Wraps negative requests too, since % keeps the sign in C++: with 4 slots, -1 % 4 is -1, adding
  // 4 gives 3, and 3 % 4 stays 3.
  newWeapon = ((newWeapon % kSlotCount) + kSlotCount) % kSlotCount;
  while (newWeapon > 0 && !WeaponAt(newWeapon)) newWeapon = (newWeapon + 1) % kSlotCount;
  if (newWeapon > 0) {
    InteractiveWeapon* item = WeaponAt(newWeapon);
    item->owner().SetActive(true);
    gunMuzzle = item->Muzzle();
    item->Toggle(true);
  }
  activeWeapon = newWeapon;
  // Compared after the search has settled on a slot, so a request that comes back to the same
  // weapon fires no change trigger.
  if (oldWeapon != newWeapon)
    if (peek::Animator* anim = Anim()) {
      anim->SetTrigger(changeWeaponTrigger);
      InteractiveWeapon* item = WeaponAt(newWeapon);
      // Unarmed is sent as type 0, the same number OnLateUpdate passes to the arm correction when
      // there is no item.
      anim->SetInteger(weaponTypeInt, item ? static_cast<int>(item->type) : 0);
    }
  SetCrosshair(newWeapon > 0 ? aimCrosshair : originalCrosshair);
}

// The parameterless form steps past slot 0: with 4 slots, slot 3 leads to 1. It can still end
// unarmed, because the search in the other overload stops at 0: from slot 1 with 2 and 3 empty the
// result is 0, and the next call returns to 1.
void ShootBehaviour::ChangeWeapon() {
  int next = (activeWeapon + 1) % kSlotCount;
  if (next == 0) next = 1;
  ChangeWeapon(activeWeapon, next);
}

// The reload button's release: the active item reloads if it can (a full magazine or no reserve does nothing),
// with its reload sound. The on-screen controls ask for the same through a tap on the weapon display.
void ShootBehaviour::ReloadActiveWeapon() {
  if (activeWeapon < 1) return;
  InteractiveWeapon* item = WeaponAt(activeWeapon);
  // The sound and the animator flag follow only when the item accepted the reload. The flag then
  // blocks firing through the gate in ShootWeapon until EndReloadWeapon clears it.
  if (item && item->StartReload()) {
    if (SceneObject* muzzle = gunMuzzle.Get())
      peek::Audio::PlayClipAtPoint(item->reloadSound, muzzle->transform().position(), kReloadVolume);
    if (peek::Animator* anim = Anim()) anim->SetBool(reloadBool, true);
  }
}

// Clears the flag that keeps ShootWeapon from firing and lets the active item finish. It works on
// activeWeapon, so it must be called before that changes, as the drop in HandleButtons does.
void ShootBehaviour::EndReloadWeapon() {
  if (peek::Animator* anim = Anim()) anim->SetBool(reloadBool, false);
  if (InteractiveWeapon* item = WeaponAt(activeWeapon)) item->EndReload();
}

// Changes only the picture, not activeWeapon. The next weapon change, shot or settled shot cycle
// sets the crosshair again.
void ShootBehaviour::SetWeaponCrosshair(bool armed) { SetCrosshair(armed ? aimCrosshair : originalCrosshair); }

// A purely sideways move, with zero as the second amount. The value is also left in the manager's
// h, which a peek at a "simple" cover point feeds to the animator's "H" unchanged.
void ShootBehaviour::HorizontalMovement(float move) {
  if (MoveBehaviour* move_ = moveBehaviour.Get()) move_->MovementManagement(move, 0.0f);
  if (behaviourManager) behaviourManager->h = move;
  peek::Log::Info("input");
}

// --- frame -------------------------------------------------------------------------------------------------

void ShootBehaviour::OnUpdate() {
  ApplyAimAssist();  // first in every frame, armed or not
  AimBehaviour* aim = aimBehaviour.Get();
  // A frame either starts a first shot or looks at the buttons, never both, so a weapon can't be
  // reloaded, dropped or changed in the frame its first shot is tried.
  if (ShotCycle::StartsFirstShot(Cycle(), activeWeapon, aim && aim->aim)) {
    ShootWeapon(activeWeapon, true);
  } else {
    HandleButtons();
  }
  // Runs after the firing above, so a shot that leaves the cycle alive is already counted down by
  // this frame's time.
  if (isShotAlive) ShotDecay();
  // Read last, so ShootWeapon's gate works with the aiming state of the previous frame: a shot
  // can't go off in the very frame the animator's aim flag turns on.
  if (peek::Animator* anim = Anim()) isAiming = anim->GetBool(aimBool);
}

// At most one action per frame, in the order reload, drop, change. The change input is an axis
// without a press event, so isChangingWeapon acts as a latch: one change when the axis leaves
// zero, and no other until it has returned to zero.
void ShootBehaviour::HandleButtons() {
  if (peek::Input::GetButtonUp(reloadButton) && activeWeapon >= 1) {
    ReloadActiveWeapon();
  } else if (peek::Input::GetButtonDown(dropButton) && activeWeapon >= 1) {
    peek::Log::Info("1");
    // Has to come first, because it finds the reloading item through activeWeapon, which the
    // change below sets to 0. The index and the item are saved for the same reason.
    EndReloadWeapon();
    const int i = activeWeapon;
    InteractiveWeapon* item = WeaponAt(i);
    ChangeWeapon(i, 0);
    if (item) item->Drop();
    // Cleared last, since ChangeWeapon finds the item to put away through its slot.
    weapons[static_cast<std::size_t>(i)] = nullptr;
  } else if (peek::Input::GetAxisRaw(changeButton) != 0.0f && !isChangingWeapon) {
    isChangingWeapon = true;
    // Unlike the parameterless ChangeWeapon, this request may be slot 0, so cycling past the last
    // slot puts the weapons away.
    ChangeWeapon(activeWeapon, (activeWeapon + 1) % kSlotCount);
  } else if (peek::Input::GetAxisRaw(changeButton) == 0.0f) {
    isChangingWeapon = false;
  }
}

// One shot from start to end: gate, ammunition, cycle and feedback, then the ray, its damage, the
// sound and the alert. Called with firstShot true from OnUpdate and false from ShotDecay for the
// repeats; both pass the same gate.
void ShootBehaviour::ShootWeapon(int weapon, bool firstShot) {
  peek::Animator* anim = Anim();
  const ShotCycle::Gate gate{peek::Time::time(), isAiming, isAimBlocked, anim && anim->GetBool(reloadBool)};
  if (!ShotCycle::MayShoot(Cycle(), gate)) return;
  InteractiveWeapon* item = WeaponAt(weapon);
  if (!item) {
    // Aiming before the first item has arrived (the hand is slot 1 from the start): nothing to fire.
    if (!warnedEmptySlot_) peek::Log::Warning("No weapon in the active slot: nothing fired");
    warnedEmptySlot_ = true;
    return;
  }
  // A refused shot leaves the cycle, crosshair and recoil untouched and turns into a reload.
  // StartReload stands first in the condition so that it also runs without an animator.
  if (!item->Shoot(firstShot)) {
    if (item->StartReload() && anim) anim->SetBool(reloadBool, true);
    return;
  }
  // Recorded before the effects and the ray. The restart at the end of this method builds on the
  // state stored here.
  SetCycle(ShotCycle::Fired(Cycle(), peek::Time::time(), item->fireRate));
  if (anim) anim->SetTrigger(shootingTrigger);
  SetCrosshair(shootCrosshair);
  SetRecoil(item->recoilAngle);
  ShakeView();

  SceneObject* camera = behaviourManager ? behaviourManager->playerCamera.Get() : nullptr;
  const Transform& view = camera ? camera->transform() : transform();
  // The spread is sideways only, as s scales the view's right axis against a forward vector of
  // length 1. With shotErrorRate at 0.02, a shot is at most 2 units off to the side after 100
  // units forward.
  const float s = peek::Random::Range(-shotErrorRate, shotErrorRate);
  // The ray starts at the camera, so it follows the crosshair, while DrawShoot draws the trail
  // from the muzzle.
  const Vec3 origin = view.position();
  const Vec3 direction = peek::Normalized(view.forward() + s * view.right());

  const std::optional<peek::RaycastHit> hit = peek::Physics::Raycast(origin, direction, kShotRange, shotMask);
  if (hit) {
    peek::Collider* collider = hit->collider;
    // A ray that meets the soldier's own collider draws no trail and does no damage, but the
    // sound, the alert and the cycle restart below still follow.
    if (collider && &collider->transform() != &transform()) {
      // Living bodies bleed rather than spark: the struck body or the root it hangs under on an organic layer.
      SceneObject* body = hit->object ? hit->object : &collider->owner();
      const int rootLayer = body->transform().root()->owner().layer;
      // Sparks need both layers to be outside the mask, so a limb on an ordinary layer still
      // counts as living when its root is organic.
      const bool placeSparks = !InMask(organicMask, rootLayer) && !InMask(organicMask, body->layer);
      DrawShoot(hit->point, hit->normal, &collider->transform(), placeSparks, placeSparks);
      // A level may mix the cover-cycle enemies (reached directly) with enemies that take hits by message.
      if (Enemy* enemy = custom_enemy ? body->GetComponent<Enemy>() : nullptr) {
        // Read before the damage, so that only the hit that turns the enemy from living to dead is
        // confirmed. Later hits on the body find wasDead true and confirm nothing.
        const bool wasDead = enemy->death;
        enemy->TakeDamage(hit->point, hit->normal);
        HitMarker::Confirm(!wasDead && enemy->death);
      } else {
        // Searched upwards because the collider struck may be a limb below the object that holds
        // the health. The lookup serves the hit marker only: the damage message is sent even when
        // no victim is found.
        HealthManager* victim = collider->owner().GetComponentInParent<HealthManager>();
        const bool wasDead = victim && victim->dead;
        HealthManager::SendHit(collider->owner(),
                               DamageInfo(hit->point, direction, item->bulletDamage, collider, nullptr));
        // Here any hit on a living victim tagged "Enemy" is confirmed, with the flag telling
        // whether this hit killed it.
        if (victim && !wasDead && victim->owner().CompareTag("Enemy")) HitMarker::Confirm(victim->dead);
      }
    }
  } else {
    // A miss still gets a trail, drawn to the point where the ray ran out, without sparks.
    DrawShoot(origin + kShotRange * direction, Vec3{0.0f}, nullptr, false, false);
  }

  SceneObject* muzzle = gunMuzzle.Get();
  // The sound comes from the muzzle, or from the item itself when it has none.
  peek::Audio::PlayClipAtPoint(item->shotSound, (muzzle ? muzzle : &item->owner())->transform().position(),
                               kShotVolume);
  // Covers a controller that did not exist yet when OnStart looked for it.
  if (!gameController_) gameController_ = peek::World::Get().FindWithTag("GameController");
  // The alert carries the ray's origin, which is the camera's position and not the muzzle's. A
  // controller that doesn't handle the message is accepted.
  if (SceneObject* gc = gameController_.Get())
    peek::World::Get().SendMessage(*gc, "RootAlertNearby", std::any(origin), peek::SendOptions::DontRequireReceiver);
  // Starts the countdown for this shot from the full originalShotDecay. It comes last and reads
  // Cycle() again, so the values stored by Fired above are carried on.
  SetCycle(ShotCycle::Restarted(Cycle(), originalShotDecay));
}

// The values are matched to the state by position, so their order here must follow the order in
// ShotCycle::State. SetCycle writes the same four fields back.
ShotCycle::State ShootBehaviour::Cycle() const { return {shotDecay, burstShotCount, isShotAlive, nextFireTime}; }

void ShootBehaviour::SetCycle(const ShotCycle::State& s) {
  shotDecay = s.shotDecay;
  burstShotCount = s.burstShotCount;
  isShotAlive = s.isShotAlive;
  nextFireTime = s.nextFireTime;
}

// Gathers the frame's input, lets ShotCycle::Decay decide, and then carries out the step it
// returns. All timing rules live there; this method only applies the results to the camera,
// crosshair, flash and weapon.
void ShootBehaviour::ShotDecay() {
  InteractiveWeapon* item = activeWeapon >= 1 ? WeaponAt(activeWeapon) : nullptr;
  ShotCycle::Frame frame;
  frame.deltaTime = peek::Time::deltaTime();
  frame.rateFactor = shotRateFactor;
  frame.armed = item != nullptr;
  if (item) {
    frame.mode = item->mode;
    frame.burstSize = item->burstSize;
    // Only an automatic weapon looks at the held button. For the other modes the flag stays false
    // however long the button is down.
    frame.fireHeld = item->mode == InteractiveWeapon::WeaponMode::AUTO && peek::Input::GetAxisRaw(shootButton) != 0.0f;
  }
  const ShotCycle::Step step = ShotCycle::Decay(Cycle(), frame);
  // Stored before anything below acts, because a repeated shot reads the cycle back from the
  // fields.
  SetCycle(step.next);
  if (step.ended) SetRecoil(0.0f);
  if (step.settle) {
    SetCrosshair(activeWeapon > 0 ? aimCrosshair : originalCrosshair);
    if (SceneObject* flash = muzzleFlash.Get()) flash->SetActive(false);
  }
  // A tenth of the kick in the opposite direction: an item with a recoilAngle of 5 gives -0.5. The
  // item is read without a test, so Decay may ask for this only when frame.armed was true.
  if (step.easeRecoil) SetRecoil(-0.1f * item->recoilAngle);
  // Last on purpose: the new shot sets crosshair, recoil, flash and cycle itself, and the steps
  // above would overwrite them if they ran after it.
  if (step.fireAgain) ShootWeapon(activeWeapon, false);
}

// The flash is one object, moved to the muzzle and replayed, while each trail and impact is a
// fresh clone. Nothing here removes the clones, so their templates must bring their own clean-up,
// as ParticleSystemAutoDestroy provides.
void ShootBehaviour::DrawShoot(const Vec3& destination, const Vec3& /*targetNormal*/, Transform* /*parent*/,
                               bool placeSparks, bool /*placeBulletHole*/) {
  // Without a muzzle the trail starts from the soldier's transform, and the flash is left out
  // altogether.
  SceneObject* muzzleObj = gunMuzzle.Get();
  const Transform& muzzle = muzzleObj ? muzzleObj->transform() : transform();
  const Vec3 m = muzzle.position();
  const Vec3 r = muzzle.right();
  if (SceneObject* flash = muzzleFlash.Get(); flash && muzzleObj) {
    flash->SetActive(true);
    flash->transform().SetParent(&muzzleObj->transform(), true);
    // Set after the parenting, so zero means exactly at the muzzle.
    flash->transform().SetLocalPosition(Vec3{0.0f});
    flash->transform().SetLocalEulerAngles(kFlashEuler);
    if (auto* effect = flash->GetComponent<peek::ParticleEffect>()) effect->Play();
  }
  if (SceneObject* trail = shot.Get()) {
    if (SceneObject* clone = peek::Instantiate(*trail, trail->transform().parent() ? &trail->transform().parent()->owner() : nullptr)) {
      // The template was switched off in OnStart, so the clone has to be switched on explicitly.
      clone->SetActive(true);
      // Half a unit against the muzzle's right axis: with the muzzle at (1, 1, 0) and right at (1,
      // 0, 0), the trail starts at (0.5, 1, 0). LookAt comes after the move because the direction
      // depends on where the clone stands.
      clone->transform().SetPosition(m - 0.5f * r);
      clone->transform().LookAt(destination);
    }
  }
  if (placeSparks)
    if (SceneObject* impact = sparks.Get())
      if (SceneObject* clone =
              peek::Instantiate(*impact, impact->transform().parent() ? &impact->transform().parent()->owner() : nullptr)) {
        clone->SetActive(true);
        clone->transform().SetPosition(destination);
      }
}

// --- aim assist, target lock, aim pose ------------------------------------------------------------------------

peek::Transform* ShootBehaviour::GetClosestEnemyToCrosshair() {
  // Null without a camera as well as when the search finds nobody, so callers treat both as no
  // target. The candidate list is a member with room reserved in OnSceneLoaded, reused by every
  // search.
  SceneObject* camera = behaviourManager ? behaviourManager->playerCamera.Get() : nullptr;
  if (!camera) return nullptr;
  return AimAssist::ClosestEnemyToCrosshair(camera->transform(), aimAssistRadius, organicMask, assistCandidates_);
}

void ShootBehaviour::ApplyAimAssist() {
  // The stored strength is read again each frame, so a changed setting takes effect without a
  // restart.
  const float scale = AimAssist::StrengthScale(AimAssist::StoredStrength());
  ThirdPersonOrbitCam* cam = orbitcam.Get();
  SceneObject* camera = behaviourManager ? behaviourManager->playerCamera.Get() : nullptr;
  if (scale <= 0.0f || !cam || !camera) return;  // off: no search at all
  if (Transform* target = GetClosestEnemyToCrosshair())
    AimAssist::ApplyPull(*cam, camera->transform(), *target, aimAssistStrength, scale, peek::Time::deltaTime());
}

// After a kill, swings the aim to the enemy now closest to the crosshair. It obeys the same
// setting as the per-frame pull, so with aim assist off nothing moves the view.
void ShootBehaviour::OnEnemyKilled() {
  if (AimAssist::StrengthScale(AimAssist::StoredStrength()) <= 0.0f) return;
  if (Transform* target = GetClosestEnemyToCrosshair()) SmoothAimToTarget(target);
}

void ShootBehaviour::SmoothAimToTarget(Transform* target) {
  SceneObject* camera = behaviourManager ? behaviourManager->playerCamera.Get() : nullptr;
  if (!target || !camera) return;
  // The routine is given the target's position, not its transform, so it aims at a point and holds
  // no link to the enemy.
  StartRoutine(AimAssist::SmoothAim(camera, target->position()));
}

// Does more than answer: it stores isAimBlocked, which the firing gate and the arm correction
// read, and tells the animator. OnIKPass calls it only while aiming with a weapon, so at other
// times the last result stands.
bool ShootBehaviour::CheckForBlockedAim() {
  ThirdPersonOrbitCam* cam = behaviourManager ? behaviourManager->camScript.Get() : nullptr;
  // The offset recorded at start-up is added as it is, without turning it with the soldier.
  const Vec3 origin = transform().position() + castRelativeOrigin;
  const Vec3 direction = cam ? cam->transform().forward() : transform().forward();
  isAimBlocked = AimPose::IsAimBlocked(origin, direction, distToHand, transform());
  if (peek::Animator* anim = Anim()) anim->SetBool(blockedAimBool, isAimBlocked);
  // A debugging aid covering the distance tested: red when blocked, blue when free.
  peek::Physics::DrawRay(origin, direction * distToHand,
                         isAimBlocked ? peek::Color{1, 0, 0, 1} : peek::Color{0, 0, 1, 1});
  return isAimBlocked;
}

void ShootBehaviour::OnIKPass(int /*layerIndex*/) {
  // The order matters: the blocked test has side effects and runs only once the soldier is known
  // to be aiming with a weapon. A blocked aim leaves the spine unbent.
  if (!isAiming || activeWeapon < 1 || CheckForBlockedAim()) return;
  SceneObject* camera = behaviourManager ? behaviourManager->playerCamera.Get() : nullptr;
  if (!camera) return;
  const InteractiveWeapon* item = WeaponAt(activeWeapon);
  const bool longWeapon = item && item->type == InteractiveWeapon::WeaponType::LONG;
  AimPose::Bend(PoseRig(), transform(), camera->transform().forward(), armsRotation, longWeapon);
}

void ShootBehaviour::OnLateUpdate() {
  peek::Animator* anim = Anim();
  const InteractiveWeapon* item = activeWeapon >= 1 ? WeaponAt(activeWeapon) : nullptr;
  const int type = item ? static_cast<int>(item->type) : 0;
  // Without an animator the soldier counts as out of cover with a crouch value of 0.
  const AimPose::ArmCorrection correction = AimPose::ChooseArmCorrection(
      isAiming, isAimBlocked, anim && anim->GetBool(coveringBool), anim ? anim->GetFloat(crouchFloat_) : 0.0f, type);
  AimPose::ApplyArmCorrection(PoseRig(), correction, LeftArmShortAim, RightHandCover, LeftArmLongGuard);
}

// --- fire button -------------------------------------------------------------------------------------------

// The button presses every frame it is held, and each press would start another ToggleAimOn. One started while
// aiming already overrides the soldier's behaviours would only find that and end, so none is started then:
// holding the button costs no new routine per frame.
void ShootBehaviour::StartAimOn(AimBehaviour& aim) {
  if (behaviourManager && behaviourManager->IsOverriding(&aim)) return;
  aim.StartRoutine(aim.ToggleAimOn());
}

// The peek out of cover, run in every frame the button is held. The name of the current cover
// point decides the side, the camera offset and how the aim starts. Outside cover, or at a point
// with none of the known words, only the constraints are released.
void ShootBehaviour::PressDownShootBtnClick() {
  CoverBehaviour* cover = coverBehaviour ? coverBehaviour.Get() : GetComponent<CoverBehaviour>();
  AimBehaviour* aim = aimBehaviour ? aimBehaviour.Get() : GetComponent<AimBehaviour>();
  ThirdPersonOrbitCam* cam = orbitcam.Get();
  ThirdPersonOrbitCam* camScript = behaviourManager ? behaviourManager->camScript.Get() : nullptr;
  peek::Animator* anim = Anim();
  SceneObject* point = (cover && cover->incover) ? CurrentCoverPoint() : nullptr;
  if (point && aim && behaviourManager) {
    const std::string& name = point->name;
    const float dt = peek::Time::deltaTime();
    // The three flags exclude each other, with "right" tested first, then "simple", then "left": a
    // point named "simple_left" counts as simple.
    const bool right = Contains(name, "right");
    const bool simple = !right && Contains(name, "simple");
    const bool left = !right && !simple && Contains(name, "left");
    if (right || left) {
      behaviourManager->h = right ? 1.0f : -1.0f;
      if (right) {
        // Formatted on the stack: this runs every frame the button is held.
        char line[48] = "behaviour manager ";
        // sizeof counts the literal's closing zero, hence the -1: 18 characters of text, which
        // leaves 30 of the 48 for the number. The line is logged by length, so it needs no
        // terminator.
        const std::size_t prefix = sizeof("behaviour manager ") - 1;
        char* end = peek::FloatToChars(line + prefix, line + sizeof line, behaviourManager->h).ptr;
        peek::Log::Info(std::string_view(line, static_cast<std::size_t>(end - line)));
      }
      cover->corner = true;
      if (cam) cam->camOffset = right ? kPeekRightOffset : kPeekLeftOffset;
      // The camera offset and the corner flag are set in either case; the turn and the aim follow
      // only while possibleCover is false.
      if (!cover->possibleCover) {
        cover->possibleAction = CoverActions::TURN;
        aim->peekCorner = true;
        if (camScript) camScript->targetCamOffset.x = right ? 1.0f : -1.0f;
        StartAimOn(*aim);
        if (anim) anim->SetFloat("H", behaviourManager->h, kPeekDamp, dt);
        // The aim flag comes after a delay. Until then each held frame schedules another call, and
        // AimTrue cancels those still waiting.
        if (!aim->aim) Invoke("AimTrue", kAimTrueDelay);
      }
    } else if (simple) {
      if (cam) cam->camOffset = kSimpleOffset;
      StartAimOn(*aim);
      if (anim) anim->SetFloat("H", behaviourManager->h, kPeekDamp, dt);
      // A simple point has no corner to step around, so the aim flag is set at once and h is left
      // as it was.
      aim->aim = true;
    }
  }
  // Done on every press, in cover or not. PressUpShootBtnClick freezes the constraints again.
  if (PointToPointCover* p2p = pointToPointCover ? pointToPointCover.Get() : GetComponent<PointToPointCover>())
    p2p->UnFreezeContraints();
}

// Undoes the peek: aim, corner flags, sideways input and the camera's target offset are cleared at
// once, while camOffset waits for ResetCamera after its delay.
void ShootBehaviour::PressUpShootBtnClick() {
  AimBehaviour* aim = aimBehaviour ? aimBehaviour.Get() : GetComponent<AimBehaviour>();
  CoverBehaviour* cover = coverBehaviour ? coverBehaviour.Get() : GetComponent<CoverBehaviour>();
  if (aim) aim->aim = false;
  if (cover) cover->corner = false;
  Invoke("ResetCamera", kResetCameraDelay);
  if (aim) aim->peekCorner = false;
  if (behaviourManager) behaviourManager->h = 0.0f;
  if (peek::Animator* anim = Anim()) anim->SetFloat("H", 0.0f, kReleaseDamp, peek::Time::deltaTime());
  if (ThirdPersonOrbitCam* camScript = behaviourManager ? behaviourManager->camScript.Get() : nullptr)
    camScript->targetCamOffset.x = 0.0f;
  // Puts the soldier back on the cover point the peek moved away from. This comes before the
  // constraints are frozen, so that they hold the soldier at the point itself.
  if (SceneObject* point = CurrentCoverPoint()) transform().SetPosition(point->transform().position());
  if (PointToPointCover* p2p = pointToPointCover ? pointToPointCover.Get() : GetComponent<PointToPointCover>())
    p2p->FreezeContraint();
}

// Reached by name through Invoke. The cancel drops the further calls queued by the frames in which
// the button was held.
void ShootBehaviour::AimTrue() {
  if (AimBehaviour* aim = aimBehaviour.Get()) aim->aim = true;
  CancelInvoke("AimTrue");
}

// The delayed half of the button's release, also reached by name. The cancel drops calls left over
// from earlier releases.
void ShootBehaviour::ResetCamera() {
  if (ThirdPersonOrbitCam* cam = orbitcam.Get()) cam->camOffset = kRestOffset;
  CancelInvoke("ResetCamera");
}

// The quoted names are what content, scripts and tests refer to, and EnableWeapons, AimTrue and
// ResetCamera are also the strings given to Invoke, so renaming one means changing both places.
// ReadOnly applies to the field just before it. ChangeWeapon is overloaded, and the cast picks the
// form without parameters. The lower limit on shotErrorRate keeps the bounds of the random spread
// in order.
void ShootBehaviour::Describe(peek::TypeBuilder<ShootBehaviour>& t) {
  t.Field("canSprint", &ShootBehaviour::canSprint)
      .Field("shootButton", &ShootBehaviour::shootButton)
      .Field("changeButton", &ShootBehaviour::changeButton)
      .Field("reloadButton", &ShootBehaviour::reloadButton)
      .Field("dropButton", &ShootBehaviour::dropButton)
      .Field("aimCrosshair", &ShootBehaviour::aimCrosshair)
      .Field("shootCrosshair", &ShootBehaviour::shootCrosshair)
      .Field("muzzleFlash", &ShootBehaviour::muzzleFlash)
      .Field("shot", &ShootBehaviour::shot)
      .Field("sparks", &ShootBehaviour::sparks)
      .Field("shotErrorRate", &ShootBehaviour::shotErrorRate).Range(0, peek::kNoLimit)
      .Field("shotRateFactor", &ShootBehaviour::shotRateFactor).RangeAbove(0)
      .Field("armsRotation", &ShootBehaviour::armsRotation)
      .Field("shotMask", &ShootBehaviour::shotMask)
      .Field("organicMask", &ShootBehaviour::organicMask)
      .Field("LeftArmShortAim", &ShootBehaviour::LeftArmShortAim)
      .Field("RightHandCover", &ShootBehaviour::RightHandCover)
      .Field("LeftArmLongGuard", &ShootBehaviour::LeftArmLongGuard)
      .Field("enable_weapons", &ShootBehaviour::enable_weapons)
      .Field("aimAssistRadius", &ShootBehaviour::aimAssistRadius)
      .Field("aimAssistStrength", &ShootBehaviour::aimAssistStrength)
      .Field("custom_enemy", &ShootBehaviour::custom_enemy)
      // Run-time state: scripts and tests read it by name; content cannot set it.
      .Field("activeWeapon", &ShootBehaviour::activeWeapon)
      .ReadOnly()
      .Field("weaponTypeInt", &ShootBehaviour::weaponTypeInt)
      .ReadOnly()
      .Field("changeWeaponTrigger", &ShootBehaviour::changeWeaponTrigger)
      .ReadOnly()
      .Field("shootingTrigger", &ShootBehaviour::shootingTrigger)
      .ReadOnly()
      .Field("coveringBool", &ShootBehaviour::coveringBool)
      .ReadOnly()
      .Field("aimBool", &ShootBehaviour::aimBool)
      .ReadOnly()
      .Field("blockedAimBool", &ShootBehaviour::blockedAimBool)
      .ReadOnly()
      .Field("reloadBool", &ShootBehaviour::reloadBool)
      .ReadOnly()
      .Field("weapons", &ShootBehaviour::weapons)
      .ReadOnly()
      .Field("isAiming", &ShootBehaviour::isAiming)
      .ReadOnly()
      .Field("isAimBlocked", &ShootBehaviour::isAimBlocked)
      .ReadOnly()
      .Field("gunMuzzle", &ShootBehaviour::gunMuzzle)
      .ReadOnly()
      .Field("distToHand", &ShootBehaviour::distToHand)
      .ReadOnly()
      .Field("castRelativeOrigin", &ShootBehaviour::castRelativeOrigin)
      .ReadOnly()
      .Field("hips", &ShootBehaviour::hips)
      .ReadOnly()
      .Field("spine", &ShootBehaviour::spine)
      .ReadOnly()
      .Field("chest", &ShootBehaviour::chest)
      .ReadOnly()
      .Field("rightHand", &ShootBehaviour::rightHand)
      .ReadOnly()
      .Field("leftArm", &ShootBehaviour::leftArm)
      .ReadOnly()
      .Field("initialRootRotation", &ShootBehaviour::initialRootRotation)
      .ReadOnly()
      .Field("initialHipsRotation", &ShootBehaviour::initialHipsRotation)
      .ReadOnly()
      .Field("initialSpineRotation", &ShootBehaviour::initialSpineRotation)
      .ReadOnly()
      .Field("initialChestRotation", &ShootBehaviour::initialChestRotation)
      .ReadOnly()
      .Field("shotDecay", &ShootBehaviour::shotDecay)
      .ReadOnly()
      .Field("originalShotDecay", &ShootBehaviour::originalShotDecay)
      .ReadOnly()
      .Field("burstShotCount", &ShootBehaviour::burstShotCount)
      .ReadOnly()
      .Field("aimBehaviour", &ShootBehaviour::aimBehaviour)
      .ReadOnly()
      .Field("originalCrosshair", &ShootBehaviour::originalCrosshair)
      .ReadOnly()
      .Field("isChangingWeapon", &ShootBehaviour::isChangingWeapon)
      .ReadOnly()
      .Field("isShotAlive", &ShootBehaviour::isShotAlive)
      .ReadOnly()
      .Field("enable_weaponCount", &ShootBehaviour::enable_weaponCount)
      .ReadOnly()
      .Field("weaponslotcount", &ShootBehaviour::weaponslotcount)
      .ReadOnly()
      .Field("nextFireTime", &ShootBehaviour::nextFireTime)
      .ReadOnly()
      .Field("pointToPointCover", &ShootBehaviour::pointToPointCover)
      .ReadOnly()
      .Field("coverBehaviour", &ShootBehaviour::coverBehaviour)
      .ReadOnly()
      .Field("moveBehaviour", &ShootBehaviour::moveBehaviour)
      .ReadOnly()
      .Field("orbitcam", &ShootBehaviour::orbitcam)
      .ReadOnly()
      .Method("PressDownShootBtnClick", &ShootBehaviour::PressDownShootBtnClick)
      .Method("PressUpShootBtnClick", &ShootBehaviour::PressUpShootBtnClick)
      .Method("ChangeWeapon", static_cast<void (ShootBehaviour::*)()>(&ShootBehaviour::ChangeWeapon))
      .Method("EndReloadWeapon", &ShootBehaviour::EndReloadWeapon)
      .Method("SetWeaponCrosshair", &ShootBehaviour::SetWeaponCrosshair)
      .Method("HorizontalMovement", &ShootBehaviour::HorizontalMovement)
      .Method("EnableWeapons", &ShootBehaviour::EnableWeapons)
      .Method("AimTrue", &ShootBehaviour::AimTrue)
      .Method("ResetCamera", &ShootBehaviour::ResetCamera)
      .Method("ApplyAimAssist", &ShootBehaviour::ApplyAimAssist)
      .Method("OnEnemyKilled", &ShootBehaviour::OnEnemyKilled);
}
