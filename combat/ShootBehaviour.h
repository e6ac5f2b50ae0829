// The soldier's weapons: three numbered slots (slot 0 is the empty hand), the change between them, the shot
// ray from the player camera with its hit, effects, recoil and crosshair, the shot cycle that gives SEMI,
// BURST and AUTO weapons their rhythm, reloading and dropping, and the fire button's aim-and-peek from the
// current cover point. While aiming is on it fires by itself whenever the fire rate and the cycle allow.
//
// The aim assist and target lock, and the aiming pose with its blocked-aim test, work on the fields declared
// here and run inside this behaviour's frames.
#pragma once

#include <vector>

#include "combat/AimAssist.h"
#include "combat/AimPose.h"
#include "combat/ShotCycle.h"
#include "platform/core/Layers.h"
#include "platform/math/Types.h"
#include "platform/render/Pictures.h"
#include "soldier/GenericBehaviour.h"

namespace peek {
class Animator;
}
class AimBehaviour;
class CoverBehaviour;
class InteractiveWeapon;
class MoveBehaviour;
class PlayerRecoilShake;
class PointToPointCover;
class ThirdPersonOrbitCam;

class ShootBehaviour : public GenericBehaviour {
public:
  static constexpr int kSlotCount = 4;             ///< slot 0 never holds an item
  static constexpr float kShotRange = 500.0f;      ///< metres the shot ray reaches
  static constexpr float kShotVolume = 5.0f;
  static constexpr float kReloadVolume = 0.5f;
  static constexpr float kEnableWeaponsDelay = 0.5f;  ///< seconds between two authored items coming alive
  static constexpr float kAimTrueDelay = 0.2f;        ///< seconds after a peek starts before aiming is forced
  static constexpr float kResetCameraDelay = 0.5f;    ///< seconds after the release before the view rests
  static constexpr float kPeekDamp = 0.1f;            ///< seconds the "H" parameter takes toward a peek side
  static constexpr float kReleaseDamp = 10.0f;        ///< seconds the "H" parameter takes back to 0
  // Default shot layers: every layer but "Ignore Raycast" and the project's "Player", "Enemy" and "Cover"
  // (layers 2, 9, 10 and 11), as the layer names stand when the component is made.
  static peek::LayerMask DefaultShotMask();

  // --- authored ---------------------------------------------------------------
  std::string shootButton = "Fire1";    ///< axis that keeps an AUTO weapon firing while non-zero
  std::string changeButton = "Change";  ///< axis that cycles the weapons
  std::string reloadButton = "Reload";  ///< button that reloads when released
  std::string dropButton = "Drop";      ///< button that drops the weapon in hand when pressed
  peek::Texture aimCrosshair;           ///< crosshair while a weapon is held
  peek::Texture shootCrosshair;         ///< crosshair from a shot until the cycle passes 0.4
  peek::Ref<peek::SceneObject> muzzleFlash;  ///< the one flash, moved to the muzzle for each shot
  peek::Ref<peek::SceneObject> shot;         ///< shot trail, kept inactive and cloned for each shot
  peek::Ref<peek::SceneObject> sparks;       ///< impact effect, cloned for each hit on non-living matter
  float shotErrorRate = 0.01f;          ///< largest sideways deviation, fraction of the camera's right axis (>= 0)
  float shotRateFactor = 1.0f;          ///< rate at which shotDecay runs down, per second (> 0)
  float armsRotation = 8.0f;            ///< degrees added to the camera pitch when bending the chest
  peek::LayerMask shotMask = DefaultShotMask();  ///< layers the shot ray can hit
  peek::LayerMask organicMask = 0;      ///< layers of living bodies: no sparks; searched by the aim assist
  peek::Vec3 LeftArmShortAim{0.0f};     ///< Euler degrees added to the left upper arm aiming a SHORT weapon
  peek::Vec3 RightHandCover{0.0f};      ///< Euler degrees of the right hand crouching in cover, not aiming
  peek::Vec3 LeftArmLongGuard{0.0f};    ///< Euler degrees added to the left upper arm holding a LONG weapon low
  std::vector<peek::Ref<peek::SceneObject>> enable_weapons;  ///< items start-up activates one after the other
  float aimAssistRadius = 3.0f;         ///< metres, radius of the aim assist's search tube
  float aimAssistStrength = 5.0f;       ///< pull rate per second while the player is not dragging the view
  bool custom_enemy = false;            ///< hits go to Enemy.TakeDamage instead of the "HitCallback" message

  // --- run-time state (read by tests, scripts and the aiming code) ------------
  int activeWeapon = 1;                 ///< slot in hand; 0: unarmed
  int weaponTypeInt = 0, changeWeaponTrigger = 0, shootingTrigger = 0, coveringBool = 0, aimBool = 0,
      blockedAimBool = 0, reloadBool = 0;  ///< animation parameter identifiers
  std::vector<peek::Ref<InteractiveWeapon>> weapons;  ///< the slots; an empty slot holds none
  bool isAiming = false;                ///< the animation bool "Aim", read at the end of each frame update
  bool isAimBlocked = false;            ///< set by the blocked-aim test
  peek::Ref<peek::SceneObject> gunMuzzle;  ///< "muzzle" child of the weapon in hand; none while unarmed
  float distToHand = 0.0f;              ///< metres, 1.5 x neck to right hand at start-up
  peek::Vec3 castRelativeOrigin{0.0f};  ///< neck minus the soldier's position at start-up, world axes
  peek::Ref<peek::SceneObject> hips, spine, chest, rightHand, leftArm;  ///< skeleton bones
  peek::Vec3 initialRootRotation{0.0f}, initialHipsRotation{0.0f}, initialSpineRotation{0.0f},
      initialChestRotation{0.0f};       ///< local Euler angles of the bones at start-up
  float shotDecay = 0.0f;               ///< the shot cycle value
  float originalShotDecay = 0.5f;       ///< value each shot gives shotDecay
  int burstShotCount = 0;               ///< shots fired in the current cycle
  peek::Ref<AimBehaviour> aimBehaviour;
  peek::Texture originalCrosshair;      ///< aiming's crosshair at start-up; shown while unarmed
  bool isChangingWeapon = false;        ///< the change axis went non-zero and has not returned to zero
  bool isShotAlive = false;             ///< a shot cycle is running
  int enable_weaponCount = 0;           ///< next entry of enable_weapons to activate
  int weaponslotcount = 1;              ///< next free slot
  float nextFireTime = 0.0f;            ///< game time before which no shot is fired
  peek::Ref<PointToPointCover> pointToPointCover;
  peek::Ref<CoverBehaviour> coverBehaviour;
  peek::Ref<MoveBehaviour> moveBehaviour;
  peek::Ref<ThirdPersonOrbitCam> orbitcam;

  void OnStart() override;
  void OnSceneLoaded() override;
  void OnUpdate() override;
  // The aiming pose: spine and chest bent with the camera while aiming armed (the animation's
  // inverse-kinematics pass), the arm corrections after all frame updates.
  void OnIKPass(int layerIndex) override;
  void OnLateUpdate() override;

  // Aim assist and target lock (the strength follows the player's "aimAssistStrength" setting).
  void ApplyAimAssist();
  peek::Transform* GetClosestEnemyToCrosshair();
  void OnEnemyKilled();
  void SmoothAimToTarget(peek::Transform* target);
  // The blocked-aim test: a wall just in front of the neck along the view. Sets isAimBlocked and "BlockedAim".
  bool CheckForBlockedAim();

  // Puts a picked-up item in the next free slot and takes it in hand. A copy of the weapon in that slot
  // refills it instead; an item offered when every slot is taken is refused and stays where it is.
  // Returns whether the item was taken.
  bool AddWeapon(InteractiveWeapon* newWeapon);
  void PressDownShootBtnClick();
  void PressUpShootBtnClick();
  void ChangeWeapon();
  void ChangeWeapon(int oldWeapon, int newWeapon);
  void ReloadActiveWeapon();
  void EndReloadWeapon();
  void SetWeaponCrosshair(bool armed);
  void HorizontalMovement(float move);
  void EnableWeapons();
  void AimTrue();
  void ResetCamera();
  void ShootWeapon(int weapon, bool firstShot);
  void ShotDecay();
  void DrawShoot(const peek::Vec3& destination, const peek::Vec3& targetNormal, peek::Transform* parent,
                 bool placeSparks, bool placeBulletHole);

  // The item in a slot, or nullptr for an empty slot or an index outside 0..3.
  InteractiveWeapon* WeaponAt(int slot) const;

  static void Describe(peek::TypeBuilder<ShootBehaviour>& t);

private:
  peek::Animator* Anim() const;
  peek::SceneObject* CurrentCoverPoint() const;
  ShotCycle::State Cycle() const;
  void SetCycle(const ShotCycle::State& s);
  void HandleButtons();
  void SetCrosshair(const peek::Texture& texture);
  void SetRecoil(float degrees);
  void ShakeView();
  void RecordBones();
  void StartAimOn(AimBehaviour& aim);

  AimPose::Rig PoseRig() const;

  peek::Ref<peek::SceneObject> gameController_;  // receiver of "RootAlertNearby"
  peek::Ref<PlayerRecoilShake> viewShake_;        // the view's shake, found on the first shot
  std::vector<AimAssist::Candidate> assistCandidates_;  // reused by the search every frame
  int crouchFloat_ = 0;                                   // identifier of the animation float "Crouch"
  bool warnedEmptySlot_ = false;                 // the empty-hand shot attempt has been reported
};
