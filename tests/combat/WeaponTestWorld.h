// A soldier with its weapon behaviours in front of a fixed camera, a level of cover points, the scene's
// "GameController" (which records the shot alerts it hears), the flash, trail and sparks objects, and weapon
// items made to order: the start of a weapon or aiming test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/AimBehaviour.h"
#include "combat/InteractiveWeapon.h"
#include "combat/ParticleSystemAutoDestroy.h"
#include "combat/ShootBehaviour.h"
#include "combat/ThirdPersonOrbitCam.h"
#include "combat/WeaponUIManager.h"
#include "flow/GamePlayManager.h"
#include "level/LevelManager.h"
#include "movement/PointToPointCover.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Clock.h"
#include "platform/math/Scalar.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/input/InputFeed.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleEffect.h"
#include "soldier/BasicBehaviour.h"
#include "soldier/CoverBehaviour.h"
#include "soldier/MoveBehaviour.h"
#include "tests/support/GameWorld.h"
#include "tests/support/RunningLevel.h"

namespace peek::testing {

// The "GameController" end of the shot alert: remembers every origin it was told about.
class AlertRecorder : public Component {
public:
  std::vector<Vec3> alerts;
  void RootAlertNearby(Vec3 origin) { alerts.push_back(origin); }
  static void Describe(TypeBuilder<AlertRecorder>& t) { t.Method("RootAlertNearby", &AlertRecorder::RootAlertNearby); }
};

struct GunSpec {
  std::string label = "Gun";
  InteractiveWeapon::WeaponType type = InteractiveWeapon::WeaponType::LONG;
  InteractiveWeapon::WeaponMode mode = InteractiveWeapon::WeaponMode::SEMI;
  int mag = 30;
  int totalBullets = 90;
  float fireRate = 0.1f;
  int burstSize = 1;
  float bulletDamage = 10.0f;
};

class WeaponTestWorld : public ::testing::Test {
protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    StartGameWorld();
    RegisterComponent<AlertRecorder>("AlertRecorder");
    Random::Seed(3);
    Audio::ClearRecorded();
    World& w = World::Get();

    SceneObject* gc = w.CreateObject("GameController");
    gc->tag = "GameController";
    alerts = gc->AddComponent<AlertRecorder>();
    gc->SetActive(false);
    gpm = gc->AddComponent<GamePlayManager>();
    gpm->SetEnabled(false);  // only its level record and instance are used here
    peek::testing::InstallRunningLevel(gpm);
    SceneObject* level = w.CreateObject("Level");
    lm = level->AddComponent<LevelManager>();
    for (const char* name : {"Point right", "Point simple", "Point left", "Point plain"}) {
      SceneObject* p = w.CreateObject(name, level);
      p->transform().SetPosition({0.0f, 0.0f, 0.0f});
      lm->player_cover_pos.emplace_back(p);
    }
    gpm->lm = lm;
    gc->SetActive(true);

    // The weapon display, found by name as in the gameplay scene.
    SceneObject* screen = w.CreateObject("ScreenHUD");
    hud = screen->AddComponent<WeaponUIManager>();

    SceneObject* camObj = w.CreateObject("Main Camera");
    camObj->transform().SetPosition({0.6f, 1.6f, -1.0f});  // right of the soldier, looking along +z
    cam = camObj->AddComponent<ThirdPersonOrbitCam>();
    cam->SetEnabled(false);  // the view stays where the test puts it

    SceneObject* effects = w.CreateObject("Effects");
    flash = MakeEffect("MuzzleFlash", effects, false);
    trail = MakeEffect("ShotTrail", effects, true);
    sparks = MakeEffect("Sparks", effects, true);

    player = w.CreateObject("Player");
    player->tag = "Player";
    player->SetActive(false);
    Rigidbody* rb = player->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    rb->SetUseGravity(false);
    CapsuleCollider* capsule = player->AddComponent<CapsuleCollider>();
    capsule->radius = 0.35f;
    capsule->height = 1.8f;
    capsule->center = {0.0f, 0.9f, 0.0f};
    anim = player->AddComponent<Animator>();
    anim->skeleton = "skeletons/humanoid.json";
    anim->SetController("anim/soldier.json");
    manager = player->AddComponent<BasicBehaviour>();
    manager->playerCamera = camObj;
    aim = player->AddComponent<AimBehaviour>();
    shoot = player->AddComponent<ShootBehaviour>();
    shoot->muzzleFlash = flash;
    shoot->shot = trail;
    shoot->sparks = sparks;
    shoot->shotMask = kAllLayers & ~(1u << kIgnoreRaycastLayer);
    cover = player->AddComponent<CoverBehaviour>();
    player->AddComponent<MoveBehaviour>();
    p2p = player->AddComponent<PointToPointCover>();
    player->SetActive(true);
    Frame();  // start-up of every behaviour
  }

  void TearDown() override {
    peek::testing::ClearRunningLevel();
    InputFeed::ClearAll();
    World::Reset();
  }

  SceneObject* MakeEffect(const char* name, SceneObject* parent, bool selfRemoving) {
    SceneObject* o = World::Get().CreateObject(name, parent);
    ParticleEffect* e = o->AddComponent<ParticleEffect>();
    e->burstCount = 3;
    e->startLifetime = 0.1f;
    if (selfRemoving) o->AddComponent<ParticleSystemAutoDestroy>();
    o->SetActive(false);
    return o;
  }

  // A weapon item built as content would have it; creation runs at once unless it is left inactive.
  InteractiveWeapon* MakeGun(const GunSpec& spec, bool active = true) {
    World& w = World::Get();
    SceneObject* item = w.CreateObject(spec.label);
    item->SetActive(false);
    Rigidbody* rb = item->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    SceneObject* body = w.CreateObject("Body", item);
    body->AddComponent<BoxCollider>()->size = {0.1f, 0.1f, 0.6f};
    w.CreateObject("muzzle", item)->transform().SetLocalPosition({0.0f, 0.0f, 0.3f});
    InteractiveWeapon* gun = item->AddComponent<InteractiveWeapon>();
    gun->label = spec.label;
    gun->type = spec.type;
    gun->mode = spec.mode;
    gun->mag = spec.mag;
    gun->totalBullets = spec.totalBullets;
    gun->fireRate = spec.fireRate;
    gun->burstSize = spec.burstSize;
    gun->bulletDamage = spec.bulletDamage;
    gun->shotSound = ClipRef::FromPath("sounds/rifle_shot.wav");
    gun->noBulletSound = ClipRef::FromPath("sounds/no_bullet.wav");
    gun->reloadSound = ClipRef::FromPath("sounds/reload.wav");
    gun->pickSound = ClipRef::FromPath("sounds/pick.wav");
    gun->dropSound = ClipRef::FromPath("sounds/drop.wav");
    item->SetActive(active);
    return gun;
  }

  InteractiveWeapon* Arm(const GunSpec& spec = {}) {
    InteractiveWeapon* gun = MakeGun(spec);
    EXPECT_TRUE(shoot->AddWeapon(gun));
    return gun;
  }

  // Aiming on: one frame for the animation bool "Aim" to come back as isAiming, one for the first shot.
  void StartAiming() {
    aim->aim = true;
    Frame(2);
  }

  // A solid box at a world position, on a layer.
  SceneObject* Wall(const char* name, Vec3 position, Vec3 size, int layer = 0, SceneObject* parent = nullptr) {
    SceneObject* o = World::Get().CreateObject(name, parent);
    o->layer = layer;
    o->transform().SetPosition(position);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
  }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) World::Get().Step(kFrame);
  }

  // Live clones of an effect (the template itself stays inactive).
  int LiveClones(const SceneObject* effectTemplate) const {
    int n = 0;
    World::Get().ForEachComponent<ParticleEffect>([&](ParticleEffect& e) {
      if (&e.owner() != effectTemplate && e.owner().name.rfind(effectTemplate->name, 0) == 0) ++n;
    });
    return n;
  }
  template <class F>
  void ForEachClone(const SceneObject* effectTemplate, F&& fn) const {
    World::Get().ForEachComponent<ParticleEffect>([&](ParticleEffect& e) {
      if (&e.owner() != effectTemplate && e.owner().name.rfind(effectTemplate->name, 0) == 0) fn(e.owner());
    });
  }

  int SoundsOf(const char* clip) const {
    int n = 0;
    for (const RecordedSound& s : Audio::Recorded()) n += s.clip == clip;
    return n;
  }

  GamePlayManager* gpm = nullptr;
  LevelManager* lm = nullptr;
  AlertRecorder* alerts = nullptr;
  WeaponUIManager* hud = nullptr;
  ThirdPersonOrbitCam* cam = nullptr;
  SceneObject* flash = nullptr;
  SceneObject* trail = nullptr;
  SceneObject* sparks = nullptr;
  SceneObject* player = nullptr;
  Animator* anim = nullptr;
  BasicBehaviour* manager = nullptr;
  AimBehaviour* aim = nullptr;
  ShootBehaviour* shoot = nullptr;
  CoverBehaviour* cover = nullptr;
  PointToPointCover* p2p = nullptr;
};

}  // namespace peek::testing
