// The weapon item: creation checks, ammunition, pickup and drop.
#include "combat/InteractiveWeapon.h"

#include "combat/ShootBehaviour.h"
#include "combat/WeaponUIManager.h"
#include "platform/audio/Audio.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/math/Rotation.h"
#include "platform/math/Scalar.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "soldier/BasicBehaviour.h"

using peek::SceneObject;
using peek::Transform;
using peek::World;

// Carries a weapon through its life on the ground and in the hand. Trigger messages from the
// player set pickable, the next OnUpdate then offers the item to the player's ShootBehaviour, and
// Drop returns it to the world with a new trigger. interactiveRadius doubles as state: while it is
// empty, OnTriggerStay ignores the player. Ammunition moves between mag and totalBullets through
// Shoot and StartReload, and UpdateHud shows the result. OnCreate has to run first, as it finds
// the player, the displays and the colliders and records the capacities.
void InteractiveWeapon::OnCreate() {
  if (!label.empty()) owner().name = label;
  // The item never stops the soldier's or the camera's rays.
  owner().layer = peek::kIgnoreRaycastLayer;
  // Covers direct children only; deeper descendants keep their layer.
  for (Transform* child : transform().children()) child->owner().layer = peek::kIgnoreRaycastLayer;

  World& world = World::Get();
  player = world.FindWithTag("Player");
  playerInventory = player ? player->GetComponent<ShootBehaviour>() : nullptr;
  gameController = world.FindWithTag("GameController");
  SceneObject* screenHud = world.Find("ScreenHUD");
  if (!screenHud) {
    peek::Log::Error("No ScreenHUD canvas found. Create ScreenHUD inside the GameController");
  } else {
    weaponHud = screenHud->GetComponent<WeaponUIManager>();
  }
  if (gameController)
    if (Transform* prompt = gameController->transform().Find("PickupHUD")) pickupHUD = &prompt->owner();
  // Looked up before the trigger is made, because CreatePickupTrigger centres the sphere on this
  // box.
  if (transform().childCount() > 0) col = transform().GetChild(0)->owner().GetComponent<peek::BoxCollider>();
  // The trigger may already exist from OnSceneLoaded; a second one would stay behind when the
  // pickup destroys the first.
  if (!interactiveRadius) CreatePickupTrigger();
  rbody = GetComponent<peek::Rigidbody>();
  if (type == WeaponType::NONE) {
    peek::Log::Warning("Set correct weapon slot ( 1 - small/ 2- big)");
    type = WeaponType::SHORT;
  }
  if (!Muzzle())
    peek::Log::Error(owner().name +
                     " muzzle is not present. Create a game object named 'muzzle' as a child of this game object");
  // The authored counts become the capacities, so this must happen before any shot or reload
  // changes them.
  fullMag = mag;
  maxBullets = totalBullets;
  TogglePickupHUD(false);
}

// A weapon of the scene waits inactive until the level hands it over: its trigger is made now, at load,
// rather than in the frame it activates.
void InteractiveWeapon::OnSceneLoaded() {
  if (interactiveRadius) return;
  if (transform().childCount() > 0) col = transform().GetChild(0)->owner().GetComponent<peek::BoxCollider>();
  CreatePickupTrigger();
  // The prompt's label will read "Pick <name>": room for it now.
  if (SceneObject* controller = World::Get().FindWithTag("GameController"))
    if (Transform* prompt = controller->transform().Find("PickupHUD"))
      if (Transform* label = prompt->Find("Label"))
        if (peek::Text* text = label->owner().GetComponent<peek::Text>()) text->text.reserve(5 + owner().name.size());
}

// The trigger sits on the item itself, centred on the box collider of its first child.
void InteractiveWeapon::CreatePickupTrigger() {
  peek::SphereCollider* sphere = owner().AddComponent<peek::SphereCollider>();
  sphere->isTrigger = true;
  sphere->radius = kPickupRadius;
  if (peek::BoxCollider* box = col.Get())
    sphere->center = transform().InverseTransformPoint(box->transform().TransformPoint(box->center));
  interactiveRadius = sphere;
}

peek::SceneObject* InteractiveWeapon::Muzzle() const {
  Transform* m = transform().Find("muzzle");
  return m ? &m->owner() : nullptr;
}

bool InteractiveWeapon::IsPlayersCollider(const peek::Collider& other) const {
  return player && &other.hitObject() == player.Get();
}

bool InteractiveWeapon::InventoryReady() const {
  ShootBehaviour* inventory = playerInventory.Get();
  return inventory && inventory->isActiveAndEnabled();
}

void InteractiveWeapon::OnTriggerEnter(peek::Collider& other) { OnTriggerStay(other); }

// Runs for as long as the player stays inside, so an inventory that becomes ready later still gets
// the item, and the prompt keeps facing the camera.
void InteractiveWeapon::OnTriggerStay(peek::Collider& other) {
  if (!interactiveRadius || !IsPlayersCollider(other) || !InventoryReady()) return;
  pickable = true;
  TogglePickupHUD(true);
}

void InteractiveWeapon::OnTriggerExit(peek::Collider& other) {
  if (!IsPlayersCollider(other)) return;
  pickable = false;
  TogglePickupHUD(false);
}

void InteractiveWeapon::OnCollisionEnter(const peek::Collision& collision) {
  SceneObject* other = collision.object.Get();
  if (!other || !player || other == player.Get()) return;
  // Measured from the item to the player, so a weapon landing 6 m away makes no sound.
  if (peek::Distance(transform().position(), player->transform().position()) > kDropSoundRange) return;
  peek::Audio::PlayClipAtPoint(dropSound, transform().position(), kDropVolume);
}

void InteractiveWeapon::OnUpdate() {
  // No key press is involved: standing in the trigger is enough, and the attempt comes with the
  // next update.
  if (pickable) AddItemToPlayer();
}

void InteractiveWeapon::AddItemToPlayer() {
  // Physics and the solid collider are switched off before AddWeapon, so the item cannot push the
  // soldier while it is being attached.
  if (peek::Rigidbody* body = rbody.Get()) body->SetIsKinematic(true);
  if (peek::BoxCollider* box = col.Get()) box->SetEnabled(false);
  ShootBehaviour* inventory = playerInventory.Get();
  if (inventory && !inventory->AddWeapon(this)) {
    // Refused (no slot left): the item stays where it lies, solid, and is offered no more.
    if (peek::BoxCollider* box = col.Get()) box->SetEnabled(true);
    if (peek::SphereCollider* sphere = interactiveRadius.Get()) World::Get().Destroy(sphere);
    // Emptied at once so that OnTriggerStay turns away any further contact and a later Drop knows
    // to build a new trigger.
    interactiveRadius = nullptr;
    pickable = false;
    TogglePickupHUD(false);
    return;
  }
  // A duplicate of a held weapon has destroyed itself inside AddWeapon; nothing more to do for it.
  if (owner().destroyQueued()) return;
  // A carried weapon must not offer itself again to the player holding it.
  if (peek::SphereCollider* sphere = interactiveRadius.Get()) World::Get().Destroy(sphere);
  interactiveRadius = nullptr;
  Toggle(true);
  pickable = false;
  TogglePickupHUD(false);
}

// The display is refreshed only when a round is spent. On an empty magazine just the first pull
// clicks, so holding the trigger does not repeat the sound.
bool InteractiveWeapon::Shoot(bool firstShot) {
  if (mag >= 1) {
    mag -= 1;
    UpdateHud();
    return true;
  }
  if (firstShot && noBulletSound) {
    SceneObject* muzzle = Muzzle();
    peek::Audio::PlayClipAtPoint(noBulletSound, (muzzle ? muzzle : &owner())->transform().position(), kNoBulletVolume);
  }
  return false;
}

// With a capacity of 30 and 12 rounds loaded, 18 are missing: a reserve of 10 gives 22 and 0, a
// reserve of 50 gives 30 and 32. The counts change here, but the display follows only in
// EndReload.
bool InteractiveWeapon::StartReload() {
  if (mag == fullMag || totalBullets == 0) return false;
  const int missing = fullMag - mag;
  if (totalBullets < missing) {
    mag += totalBullets;
    totalBullets = 0;
  } else {
    mag = fullMag;
    totalBullets -= missing;
  }
  return true;
}

void InteractiveWeapon::EndReload() { UpdateHud(); }

// Restores the counts recorded in OnCreate without refreshing the display; UpdateHud does that
// separately.
void InteractiveWeapon::ResetBullets() {
  mag = fullMag;
  totalBullets = maxBullets;
}

// The pickup sound plays only when switching on, while the round counts are sent to the display
// either way.
void InteractiveWeapon::Toggle(bool active) {
  if (active) peek::Audio::PlayClipAtPoint(pickSound, transform().position(), kPickVolume);
  if (WeaponUIManager* hud = weaponHud.Get()) hud->Toggle(active);
  UpdateHud();
}

void InteractiveWeapon::UpdateHud() {
  if (WeaponUIManager* hud = weaponHud.Get()) hud->UpdateWeaponHUD(sprite, mag, fullMag, totalBullets);
}

// Undoes the pickup: the object is activated, lifted by one unit, given back to physics and
// detached from its parent. The round counts are left as they are, so the weapon can be picked up
// again with what it had.
void InteractiveWeapon::Drop() {
  owner().SetActive(true);
  transform().SetPosition(transform().position() + peek::kUp);
  if (peek::Rigidbody* body = rbody.Get()) body->SetIsKinematic(false);
  transform().SetParent(nullptr, true);
  // Picking up destroyed the old trigger; without a new one the item could not be collected again.
  if (!interactiveRadius) CreatePickupTrigger();
  if (peek::BoxCollider* box = col.Get()) box->SetEnabled(true);
  if (WeaponUIManager* hud = weaponHud.Get()) hud->Toggle(false);
}

void InteractiveWeapon::TogglePickupHUD(bool toggle) {
  SceneObject* prompt = pickupHUD.Get();
  if (!prompt) return;
  prompt->SetActive(toggle);
  // Hiding stops here; placing, turning and labelling matter only for a visible prompt.
  if (!toggle) return;
  // Placed along the world's up axis, so the prompt floats above the item however it has come to
  // lie.
  prompt->transform().SetPosition(transform().position() + peek::kUp * kPromptHeight);
  BasicBehaviour* manager = player ? player->GetComponent<BasicBehaviour>() : nullptr;
  if (SceneObject* camera = manager ? manager->playerCamera.Get() : nullptr)
    prompt->transform().SetRotation(peek::LookRotation(camera->transform().forward(), peek::kUp));
  if (Transform* label_ = prompt->transform().Find("Label"))
    if (peek::Text* text = label_->owner().GetComponent<peek::Text>()) text->text.assign("Pick ").append(owner().name);  // in the label's own storage
}

// fullMag and maxBullets are registered as well, but OnCreate overwrites them from mag and
// totalBullets, so those two are the values to author.
void InteractiveWeapon::Describe(peek::TypeBuilder<InteractiveWeapon>& t) {
  t.Field("label", &InteractiveWeapon::label)
      .Field("shotSound", &InteractiveWeapon::shotSound)
      .Field("reloadSound", &InteractiveWeapon::reloadSound)
      .Field("pickSound", &InteractiveWeapon::pickSound)
      .Field("dropSound", &InteractiveWeapon::dropSound)
      .Field("noBulletSound", &InteractiveWeapon::noBulletSound)
      .Field("sprite", &InteractiveWeapon::sprite)
      .Field("rightHandPosition", &InteractiveWeapon::rightHandPosition)
      .Field("relativeRotation", &InteractiveWeapon::relativeRotation)
      .Field("fireRate", &InteractiveWeapon::fireRate).Range(0, peek::kNoLimit)
      .Field("bulletDamage", &InteractiveWeapon::bulletDamage).Range(0, peek::kNoLimit)
      .Field("recoilAngle", &InteractiveWeapon::recoilAngle)
      .Field("type", &InteractiveWeapon::type)
      .Field("mode", &InteractiveWeapon::mode)
      .Field("burstSize", &InteractiveWeapon::burstSize).Range(1, peek::kNoLimit)
      .Field("mag", &InteractiveWeapon::mag)
      .Field("totalBullets", &InteractiveWeapon::totalBullets)
      .Field("fullMag", &InteractiveWeapon::fullMag)
      .Field("maxBullets", &InteractiveWeapon::maxBullets)
      .Field("pickable", &InteractiveWeapon::pickable)
      .Method("ResetBullets", &InteractiveWeapon::ResetBullets)
      .Method("Drop", &InteractiveWeapon::Drop)
      .Method("UpdateHud", &InteractiveWeapon::UpdateHud);
}
