// A weapon item the soldier can carry: its magazine and reserve, fire rate, damage and firing mode, the
// pickup trigger that hands it to the soldier's ShootBehaviour, the drop back into the world, and the sounds
// of shooting, reloading, picking up, dropping and an empty trigger.
//
// The item's first child carries its box collider; a child named "muzzle" marks where shots leave.
#pragma once

#include <cstdint>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Types.h"

namespace peek {
class BoxCollider;
class Rigidbody;
class SphereCollider;
}  // namespace peek
class ShootBehaviour;
class WeaponUIManager;

class InteractiveWeapon : public peek::Component {
public:
  // The value is also the integer the soldier's animation controller receives in "Weapon".
  enum class WeaponType : std::int32_t { NONE = 0, SHORT = 1, LONG = 2 };
  enum class WeaponMode : std::int32_t { SEMI = 0, BURST = 1, AUTO = 2 };

  static constexpr float kPickupRadius = 1.0f;      ///< metres, radius of the pickup trigger
  static constexpr float kDropSoundRange = 5.0f;    ///< metres from the player within which a landing is heard
  static constexpr float kPromptHeight = 0.5f;      ///< metres the pickup prompt floats above the item
  static constexpr float kNoBulletVolume = 5.0f;
  static constexpr float kPickVolume = 0.5f;
  static constexpr float kDropVolume = 0.5f;

  // --- authored ---------------------------------------------------------------
  std::string label;                 ///< weapon name; becomes the object's name on creation
  peek::ClipRef shotSound, reloadSound, pickSound, dropSound, noBulletSound;
  std::string sprite;                ///< icon picture shown on the weapon display ("" = none)
  peek::Vec3 rightHandPosition{0.0f};  ///< local position in the soldier's right hand, metres
  peek::Vec3 relativeRotation{0.0f};   ///< local Euler angles in the right hand, degrees
  float fireRate = 0.3f;             ///< minimum seconds between two shots (>= 0)
  float bulletDamage = 10.0f;        ///< health points one hit removes (>= 0)
  float recoilAngle = 0.0f;          ///< degrees the view kicks up with each shot
  WeaponType type = WeaponType::NONE;  ///< NONE is corrected to SHORT on creation
  WeaponMode mode = WeaponMode::SEMI;
  int burstSize = 1;                 ///< shots per burst in BURST mode (>= 1)
  int mag = 0;                       ///< rounds in the magazine
  int totalBullets = 0;              ///< reserve rounds outside the magazine

  // --- set on creation --------------------------------------------------------
  int fullMag = 0;                   ///< magazine capacity: the authored mag
  int maxBullets = 0;                ///< reserve capacity: the authored totalBullets
  peek::Ref<peek::SceneObject> player;
  peek::Ref<peek::SceneObject> gameController;
  peek::Ref<ShootBehaviour> playerInventory;
  peek::Ref<peek::SphereCollider> interactiveRadius;  ///< the pickup trigger; none once picked up
  peek::Ref<peek::BoxCollider> col;
  peek::Ref<peek::Rigidbody> rbody;
  peek::Ref<WeaponUIManager> weaponHud;
  bool pickable = false;             ///< the player stands in the pickup trigger
  peek::Ref<peek::SceneObject> pickupHUD;

  void OnCreate() override;
  void OnSceneLoaded() override;
  void OnUpdate() override;
  void OnTriggerEnter(peek::Collider& other) override;
  void OnTriggerStay(peek::Collider& other) override;
  void OnTriggerExit(peek::Collider& other) override;
  void OnCollisionEnter(const peek::Collision& collision) override;

  // Spends a round: true when one was in the magazine. An empty first pull clicks (noBulletSound).
  bool Shoot(bool firstShot);
  // Moves reserve rounds into the magazine; false when it is full or nothing is in reserve.
  bool StartReload();
  void EndReload();
  void ResetBullets();
  void Toggle(bool active);
  void UpdateHud();
  void Drop();
  void TogglePickupHUD(bool toggle);
  void AddItemToPlayer();

  // The child named "muzzle", or nullptr.
  peek::SceneObject* Muzzle() const;

  static void Describe(peek::TypeBuilder<InteractiveWeapon>& t);

private:
  void CreatePickupTrigger();
  bool IsPlayersCollider(const peek::Collider& other) const;
  bool InventoryReady() const;
};

template <>
struct peek::EnumNames<InteractiveWeapon::WeaponType> {
  static constexpr const char* names[] = {"NONE", "SHORT", "LONG"};
};
template <>
struct peek::EnumNames<InteractiveWeapon::WeaponMode> {
  static constexpr const char* names[] = {"SEMI", "BURST", "AUTO"};
};
