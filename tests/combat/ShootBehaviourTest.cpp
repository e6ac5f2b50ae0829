// The soldier's weapons: the slot search and change, what a shot ray meets and what it does there, spread,
// reloading, the SEMI / BURST / AUTO rhythms, dropping, the fire button's release, the authored items
// coming alive, and the two safe answers (an empty hand, a fourth item).
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/Enemy.h"
#include "health/HealthManager.h"
#include "health/PlayerRecoilShake.h"
#include "tests/combat/WeaponTestWorld.h"

namespace peek::testing {
namespace {

using WT = InteractiveWeapon::WeaponType;
using WM = InteractiveWeapon::WeaponMode;

// Takes hits through the "HitCallback" message and remembers them.
class HitCounter : public HealthManager {
public:
  int hits = 0;
  float damage = 0.0f;
  void TakeDamage(Vec3, Vec3, float amount, Collider*, SceneObject*) override {
    ++hits;
    damage += amount;
  }
  static void Describe(TypeBuilder<HitCounter>& t) { t.Base<HealthManager>(); }
};

class ShootTest : public WeaponTestWorld {
protected:
  void SetUp() override {
    WeaponTestWorld::SetUp();
    RegisterComponent<HitCounter>("HitCounter");
  }
  // Frames until the magazine of `gun` has lost `rounds` rounds (or `maxFrames` ran out); the game times of
  // the shots.
  std::vector<float> FireFor(InteractiveWeapon* gun, int maxFrames) {
    std::vector<float> times;
    int last = gun->mag;
    for (int i = 0; i < maxFrames; ++i) {
      Frame();
      if (gun->mag < last) times.push_back(Time::time());
      last = gun->mag;
    }
    return times;
  }
};

TEST_F(ShootTest, ChangingWeaponSearchesTheSlotsAndWrapsToTheBareHand) {
  struct Case {
    const char* what;
    std::vector<int> filled;  // slots holding a gun
    int from;                 // slot in hand before
    int to;                   // slot asked for (-1: the change control's ChangeWeapon())
    int expected;
  } cases[] = {
      {"one gun: the change from slot 1 finds 2 and 3 empty and disarms", {1}, 1, -1, 0},
      {"bare hand: the change control goes from 0 to 1", {1}, 0, -1, 1},
      {"an empty slot is skipped to the next filled one", {1, 3}, 1, 2, 3},
      {"past the last filled slot the search ends at the bare hand", {1, 2}, 2, 3, 0},
      {"three guns: the change control steps 3 -> 1 past the bare hand", {1, 2, 3}, 3, -1, 1},
  };
  shoot->aimCrosshair = Texture{"aim", 7, 64, 64};
  aim->crosshair = Texture{"original", 8, 32, 32};
  shoot->originalCrosshair = aim->crosshair;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shoot->weapons.assign(ShootBehaviour::kSlotCount, Ref<InteractiveWeapon>());
    for (int s : c.filled) shoot->weapons[s] = MakeGun({"Gun " + std::to_string(s)});
    shoot->activeWeapon = c.from;
    if (c.to < 0) {
      shoot->ChangeWeapon();
    } else {
      shoot->ChangeWeapon(c.from, c.to);
    }
    EXPECT_EQ(shoot->activeWeapon, c.expected);
    EXPECT_EQ(aim->crosshair.name, c.expected > 0 ? "aim" : "original");
    EXPECT_EQ(shoot->gunMuzzle.Get() != nullptr, c.expected > 0);
    if (c.expected > 0) { EXPECT_TRUE(shoot->WeaponAt(c.expected)->owner().activeSelf()); }
    if (c.from > 0 && c.from != c.expected) { EXPECT_FALSE(shoot->WeaponAt(c.from)->owner().activeSelf()); }
  }
}

TEST_F(ShootTest, TheFirstGunIntoTheSlotInHandSetsNoChangeTriggers) {
  // activeWeapon is 1 from the start, so the first arrival changes from slot 1 to slot 1.
  ASSERT_EQ(shoot->activeWeapon, 1);
  InteractiveWeapon* first = Arm({"Pistol", WT::SHORT});
  EXPECT_TRUE(first->owner().activeSelf());
  EXPECT_FALSE(anim->GetBool("ChangeWeapon"));
  EXPECT_EQ(anim->GetInteger("Weapon"), 0);
  // The second arrival is a real change: trigger and type.
  Arm({"Rifle", WT::LONG});
  EXPECT_EQ(shoot->activeWeapon, 2);
  EXPECT_TRUE(anim->GetBool("ChangeWeapon"));
  EXPECT_EQ(anim->GetInteger("Weapon"), static_cast<int>(WT::LONG));
  EXPECT_FALSE(first->owner().activeSelf()) << "the gun put away stays in view";
}

TEST_F(ShootTest, AShotRayDeliversItsHitAndEffectsByWhatItMeets) {
  enum class Target { HealthManager, HealthManagerNoEnemy, Enemy, OrganicRoot, OrganicBodyUnderPlainRoot, Scenery };
  struct Case {
    const char* what;
    Target target;
    bool customEnemy;
    int hits;           // HitCallback receptions
    float enemyHealth;  // health left on an Enemy target (100 when untouched)
    bool sparks;
  } cases[] = {
      {"a HealthManager takes the hit through the message", Target::HealthManager, false, 1, 100, true},
      // A level mixes the cover-cycle enemies with state-machine soldiers, so both kinds must take hits.
      {"custom_enemy with a HealthManager but no Enemy: the hit comes by the message", Target::HealthManagerNoEnemy, true,
       1, 100, true},
      {"custom_enemy: the Enemy takes the hit directly", Target::Enemy, true, 0, 75, true},
      {"a body whose root is on an organic layer: trail, no sparks, damage as usual", Target::OrganicRoot, false, 1, 100,
       false},
      {"a body on an organic layer under a plain root: no sparks either", Target::OrganicBodyUnderPlainRoot, false, 1, 100,
       false},
      {"scenery: sparks, nobody to hurt", Target::Scenery, false, 0, 100, true},
  };
  constexpr int kOrganic = 10;
  shoot->organicMask = 1u << kOrganic;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    shoot->organicMask = 1u << kOrganic;
    shoot->custom_enemy = c.customEnemy;
    shoot->shotErrorRate = 0.0f;
    InteractiveWeapon* gun = Arm({"Gun", WT::LONG, WM::SEMI, 30, 0, 1.0f, 1, 12.0f});
    const Vec3 at{0.6f, 1.6f, 6.0f};  // straight ahead of the camera
    SceneObject* target = nullptr;
    HitCounter* counter = nullptr;
    Enemy* enemy = nullptr;
    switch (c.target) {
      case Target::OrganicRoot: {
        SceneObject* root = World::Get().CreateObject("Crowd");
        root->layer = kOrganic;
        target = Wall("Body", at, {1, 1, 1}, 0, root);
        counter = target->AddComponent<HitCounter>();
        break;
      }
      case Target::OrganicBodyUnderPlainRoot: {
        SceneObject* root = World::Get().CreateObject("Level");
        target = Wall("Body", at, {1, 1, 1}, kOrganic, root);
        counter = target->AddComponent<HitCounter>();
        break;
      }
      case Target::Enemy:
        target = Wall("Enemy", at, {1, 1, 1});
        enemy = target->AddComponent<Enemy>();
        enemy->SetEnabled(false);  // only its damage is under test
        enemy->currentHealth = 100.0f;
        break;
      case Target::Scenery:
        target = Wall("Wall", at, {1, 1, 1});
        break;
      default:
        target = Wall("Body", at, {1, 1, 1});
        counter = target->AddComponent<HitCounter>();
    }
    StartAiming();
    ASSERT_EQ(gun->mag, 29) << "no shot fired";
    EXPECT_EQ(counter ? counter->hits : 0, c.hits);
    if (counter && c.hits) { EXPECT_FLOAT_EQ(counter->damage, 12.0f); }
    if (enemy) { EXPECT_FLOAT_EQ(enemy->currentHealth, c.enemyHealth); }
    EXPECT_EQ(LiveClones(trail), 1);
    EXPECT_EQ(LiveClones(sparks), c.sparks ? 1 : 0);
    if (c.sparks)
      ForEachClone(sparks, [&](SceneObject& s) { EXPECT_NEAR(s.transform().position().z, at.z - 0.5f, 1e-3f); });
    EXPECT_TRUE(flash->activeSelf());
    EXPECT_EQ(flash->transform().parent(), &shoot->gunMuzzle->transform());
  }
}

TEST_F(ShootTest, AShotIntoTheSoldiersOwnColliderDrawsNothingButStillSoundsAndAlerts) {
  InteractiveWeapon* gun = Arm();
  manager->playerCamera->transform().SetPosition({0.0f, 1.2f, -1.0f});  // straight behind the soldier's body
  StartAiming();
  ASSERT_EQ(gun->mag, 29);
  EXPECT_EQ(LiveClones(trail), 0);
  EXPECT_EQ(LiveClones(sparks), 0);
  EXPECT_EQ(SoundsOf("sounds/rifle_shot.wav"), 1);
  ASSERT_EQ(alerts->alerts.size(), 1u);
  EXPECT_NEAR(alerts->alerts[0].z, -1.0f, 1e-5f) << "the alert carries the ray's origin";
  EXPECT_TRUE(shoot->isShotAlive);
  EXPECT_FLOAT_EQ(shoot->shotDecay, 0.5f - kFrame) << "the cycle did not restart at 0.5 with the shot";
}

// The view's shake (on the lens, a child of the player camera) starts with every shot fired and with nothing else:
// a hit, a miss, the next shot of the rhythm; not an attempt on an empty magazine.
TEST_F(ShootTest, EveryShotFiredShakesTheView) {
  SceneObject* lens = World::Get().CreateObject("View", manager->playerCamera.Get());
  PlayerRecoilShake* shake = lens->AddComponent<PlayerRecoilShake>();
  shake->shakeDuration = 0.5f;  // longer than the test's gaps between shots: each shot restarts it
  InteractiveWeapon* gun = Arm({"Gun", WT::LONG, WM::SEMI, 3, 0, 0.2f});
  Frame();
  EXPECT_FLOAT_EQ(shake->shakeTimer, 0.0f) << "no shot yet";
  aim->aim = true;
  int shots = 0;
  float lastShot = -1.0f;
  for (int i = 0; i < 120; ++i) {
    const int before = gun->mag;
    Frame();
    if (gun->mag < before) {
      ++shots;
      lastShot = Time::time();
      EXPECT_NEAR(shake->shakeTimer, shake->shakeDuration, 2.0f * kFrame) << "shot " << shots;
    }
  }
  ASSERT_EQ(shots, 3);
  EXPECT_EQ(gun->mag, 0);
  EXPECT_LE(shake->shakeTimer, 0.0f) << "the empty magazine fired nothing, and so shook nothing, after "
                                     << lastShot << " s";
}

TEST_F(ShootTest, AMissDrawsTheTrailTowardTheEndOfTheRay) {
  shoot->shotErrorRate = 0.0f;
  Arm();
  StartAiming();
  ASSERT_EQ(LiveClones(trail), 1);
  const Vec3 far = manager->playerCamera->transform().position() + Vec3{0, 0, 500};
  ForEachClone(trail, [&](SceneObject& t) {
    const Vec3 toFar = Normalized(far - t.transform().position());
    EXPECT_NEAR(Dot(t.transform().forward(), toFar), 1.0f, 1e-5f) << "the trail does not look at the ray's end";
  });
  EXPECT_EQ(LiveClones(sparks), 0);
}

TEST_F(ShootTest, SpreadIsHorizontalAndBoundedByTheErrorRate) {
  struct Case {
    float rate;
    float maxSideways;  // metres at 20 m
  } cases[] = {{0.0f, 1e-4f}, {0.01f, 0.2f + 1e-3f}, {0.1f, 2.0f + 1e-2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    SetUp();
    shoot->shotErrorRate = c.rate;
    Wall("Far wall", {0.6f, 1.6f, 19.0f + 0.5f}, {60, 20, 1});
    Arm({"Gun", WT::LONG, WM::SEMI, 30, 0, 0.0f});
    aim->aim = true;
    float widest = 0.0f;
    int shots = 0;
    for (int i = 0; i < 240 && shots < 25; ++i) {
      Frame();
      ForEachClone(sparks, [&](SceneObject& s) {
        const Vec3 p = s.transform().position();
        widest = std::max(widest, std::fabs(p.x - 0.6f));
        EXPECT_NEAR(p.y, 1.6f, 1e-4f) << "spread left the horizontal";
        s.name = "counted";  // each impact once
        ++shots;
      });
    }
    ASSERT_GE(shots, 20);
    EXPECT_LE(widest, c.maxSideways);
    if (c.rate > 0.0f) { EXPECT_GT(widest, c.maxSideways * 0.3f) << "no spread at all"; }
  }
}

TEST_F(ShootTest, ReloadingMovesWhatTheReserveHas) {
  struct Case {
    const char* what;
    int mag, reserve, full;
    bool byShot;  // an empty magazine's shot attempt, else the reload button
    int magAfter, reserveAfter;
    bool reloading;
    int reloadSounds;
  } cases[] = {
      {"an empty magazine with 5 in reserve: the shot attempt reloads silently", 0, 5, 30, true, 5, 0, true, 0},
      {"10 of 30 with 50 in reserve: the button fills it", 10, 50, 30, false, 30, 30, true, 1},
      {"a full magazine: nothing to do", 30, 50, 30, false, 30, 50, false, 0},
      {"nothing in reserve: nothing to do, the empty trigger clicks", 0, 0, 30, true, 0, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    InteractiveWeapon* gun = Arm({"Gun", WT::LONG, WM::SEMI, c.full, c.reserve});
    gun->mag = c.mag;
    const float nextFire = shoot->nextFireTime;
    if (c.byShot) {
      StartAiming();
    } else {
      InputFeed::KeyDown("r");
      Frame();
      InputFeed::KeyUp("r");
      Frame();
    }
    EXPECT_EQ(gun->mag, c.magAfter);
    EXPECT_EQ(gun->totalBullets, c.reserveAfter);
    EXPECT_EQ(anim->GetBool("Reload"), c.reloading);
    EXPECT_EQ(SoundsOf("sounds/reload.wav"), c.reloadSounds);
    EXPECT_EQ(shoot->nextFireTime, nextFire) << "a round was fired in the reloading attempt";
    if (c.byShot && !c.reloading) { EXPECT_GE(SoundsOf("sounds/no_bullet.wav"), 1); }
  }
}

TEST_F(ShootTest, NoShotWhileReloadingAndTheReloadAnimationEndsIt) {
  InteractiveWeapon* gun = Arm({"Gun", WT::LONG, WM::SEMI, 30, 60});
  gun->mag = 0;
  StartAiming();
  ASSERT_TRUE(anim->GetBool("Reload"));
  ASSERT_EQ(gun->mag, 30);
  Frame(30);
  EXPECT_EQ(gun->mag, 30) << "fired while reloading";
  // The soldier's reload animation calls EndReloadWeapon near its end (1.6 s).
  Frame(90);
  EXPECT_FALSE(anim->GetBool("Reload")) << "the reload animation's event did not end the reload";
  Frame(10);
  EXPECT_LT(gun->mag, 30) << "never fired again after the reload";
}

TEST_F(ShootTest, FiringModesGiveTheirRhythm) {
  // A burst of 3, each at least fireRate apart, then silence until 0.3 s after the third shot.
  InteractiveWeapon* burst = Arm({"Burst", WT::LONG, WM::BURST, 30, 0, 0.08f, 3});
  aim->aim = true;
  const std::vector<float> t = FireFor(burst, 90);
  ASSERT_GE(t.size(), 4u);
  for (int i = 1; i < 3; ++i) EXPECT_GE(t[i] - t[i - 1], 0.08f - 1e-4f) << "shot " << i;
  EXPECT_GE(t[3] - t[2], 0.3f - 1e-4f) << "the burst did not pause";
  EXPECT_LE(t[3] - t[2], 0.3f + 3 * kFrame) << "the pause is longer than the cycle";
  EXPECT_LE(t[2] - t[0], 0.3f) << "the three shots are not one burst";
}

TEST_F(ShootTest, AnAutoWeaponFollowsUpWhileTheShootAxisIsHeld) {
  // Held, the follow-up shots come from the shot cycle and the counter keeps growing; without the axis each
  // shot is a first shot again once the cycle has cleared the counter. Either way a shot comes about 0.1 s
  // (0.4 less two frames into the cycle) after the last, or after fireRate when that is longer.
  struct Case {
    const char* what;
    bool held;
    float fireRate;
    float minGap, maxGap;
  } cases[] = {
      {"held, fast gun: the cycle sets the pace", true, 0.05f, 0.1f, 0.1f + 3 * kFrame},
      {"held, slow gun: fireRate sets the pace", true, 0.25f, 0.25f - 1e-4f, 0.25f + 2 * kFrame},
      {"not held", false, 0.05f, 0.1f, 0.1f + 3 * kFrame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    InteractiveWeapon* gun = Arm({"Auto", WT::LONG, WM::AUTO, 30, 0, c.fireRate});
    if (c.held) InputFeed::SetAxisOverride("Fire1", 1.0f);
    aim->aim = true;
    const std::vector<float> t = FireFor(gun, 120);
    ASSERT_GE(t.size(), 5u);
    for (std::size_t i = 1; i < t.size(); ++i) {
      EXPECT_GE(t[i] - t[i - 1], c.minGap) << i;
      EXPECT_LE(t[i] - t[i - 1], c.maxGap) << i;
    }
    if (c.held) {
      EXPECT_GE(shoot->burstShotCount, 5) << "the follow-ups did not come from the held axis";
    } else {
      EXPECT_LE(shoot->burstShotCount, 1);
    }
    InputFeed::SetAxisOverride("Fire1", std::nullopt);
  }
}

TEST_F(ShootTest, DroppingEmptiesTheSlotForGood) {
  LogCapture log;
  InteractiveWeapon* a = Arm({"A"});
  InteractiveWeapon* b = Arm({"B"});
  ASSERT_EQ(shoot->activeWeapon, 2);
  InputFeed::KeyDown("g");
  Frame();
  InputFeed::KeyUp("g");
  EXPECT_EQ(log.Count("1"), 1);
  EXPECT_EQ(shoot->WeaponAt(2), nullptr);
  // The soldier still stands in the dropped gun's new pickup trigger: it comes back at once, into the next
  // higher slot, never into slot 2 again.
  Frame(3);
  EXPECT_EQ(shoot->WeaponAt(3), b);
  EXPECT_EQ(shoot->activeWeapon, 3);
  EXPECT_EQ(shoot->WeaponAt(2), nullptr);
  EXPECT_EQ(shoot->WeaponAt(1), a);
  EXPECT_TRUE(b->rbody->isKinematic());
}

TEST_F(ShootTest, ADroppedGunFallsFreeWithItsPickupTrigger) {
  InteractiveWeapon* gun = Arm();
  Transform* hand = gun->transform().parent();
  ASSERT_NE(hand, nullptr);
  const float y = gun->transform().position().y;
  gun->Drop();
  EXPECT_EQ(gun->transform().parent(), nullptr);
  EXPECT_NEAR(gun->transform().position().y, y + 1.0f, 1e-4f);
  EXPECT_FALSE(gun->rbody->isKinematic());
  EXPECT_TRUE(gun->col->enabled());
  ASSERT_TRUE(gun->interactiveRadius);
  EXPECT_TRUE(gun->interactiveRadius->isTrigger);
}

TEST_F(ShootTest, ACopyOfTheGunInTheNextSlotRefillsItInstead) {
  InteractiveWeapon* held = Arm({"Pistol", WT::SHORT, WM::SEMI, 12, 24});
  held->mag = 3;
  held->totalBullets = 0;
  // Slot 2 is next; a pistol already there is refilled. Put the held pistol there to see it.
  shoot->weapons[2] = held;
  shoot->weapons[1] = nullptr;
  shoot->weaponslotcount = 2;
  InteractiveWeapon* copy = MakeGun({"Pistol", WT::SHORT, WM::SEMI, 12, 24});
  EXPECT_TRUE(shoot->AddWeapon(copy));
  Frame();
  EXPECT_EQ(held->mag, 12);
  EXPECT_EQ(held->totalBullets, 24);
  EXPECT_EQ(shoot->weaponslotcount, 2) << "the copy used up a slot";
  EXPECT_EQ(shoot->activeWeapon, 2);
  int copies = 0;
  World::Get().ForEachComponent<InteractiveWeapon>([&](InteractiveWeapon& g) { copies += &g == copy; }, true);
  EXPECT_EQ(copies, 0) << "the copy was not removed";
}

TEST_F(ShootTest, AGunHandedOverDirectlyIsNotTakenAgainByItsOwnPickupTrigger) {
  // Handed to AddWeapon without the pickup (as a loadout does), the gun still has its trigger around the
  // soldier: the pickup that follows must not count it as a copy of itself.
  Ref<InteractiveWeapon> gun = Arm({"Pistol", WT::SHORT, WM::SEMI, 12, 24});
  gun->mag = 5;
  Frame(3);
  ASSERT_TRUE(gun) << "the gun destroyed itself";
  EXPECT_EQ(shoot->WeaponAt(1), gun.Get());
  EXPECT_EQ(shoot->weaponslotcount, 2);
  EXPECT_EQ(gun->mag, 5) << "refilled as if it were a copy";
  EXPECT_FALSE(gun->interactiveRadius);
}

TEST_F(ShootTest, WithAnEmptyHandOrNoSlotLeftNothingIsLostAndOneLineSaysSo) {
  LogCapture log;
  // Aiming before the first gun has arrived: the hand is slot 1, which is empty.
  StartAiming();
  Frame(30);
  EXPECT_EQ(log.Count("No weapon in the active slot"), 1);
  EXPECT_FALSE(shoot->isShotAlive);
  aim->aim = false;
  InteractiveWeapon* guns[3] = {Arm({"A"}), Arm({"B"}), Arm({"C"})};
  // A fourth item is refused: it stays where it is, whole, and the three slots keep their guns.
  InteractiveWeapon* fourth = MakeGun({"D"});
  const Vec3 where = fourth->transform().position();
  EXPECT_FALSE(shoot->AddWeapon(fourth));
  EXPECT_EQ(log.Count("No free weapon slot for \"D\""), 1);
  EXPECT_EQ(fourth->transform().parent(), nullptr);
  EXPECT_EQ(fourth->transform().position(), where);
  EXPECT_EQ(fourth->mag, 30);
  for (int s = 1; s <= 3; ++s) EXPECT_EQ(shoot->WeaponAt(s), guns[s - 1]);
  EXPECT_EQ(shoot->activeWeapon, 3);
}

TEST_F(ShootTest, TheAuthoredItemsComeAliveHalfASecondApartAndTheLastIsInHand) {
  // Three inactive items beside the soldier, within reach of their pickup triggers once alive.
  std::vector<InteractiveWeapon*> items;
  for (const char* label : {"One", "Two", "Three"}) {
    InteractiveWeapon* g = MakeGun({label}, false);
    g->transform().SetPosition(player->transform().position() + Vec3{0.3f, 1.0f, 0.3f});
    shoot->enable_weapons.emplace_back(&g->owner());
    items.push_back(g);
  }
  // As start-up schedules it; here from now (the fixture's own start-up call is still pending).
  shoot->CancelInvoke("EnableWeapons");
  const float start = Time::time();
  shoot->Invoke("EnableWeapons", ShootBehaviour::kEnableWeaponsDelay);
  std::vector<float> alive(3, -1.0f);
  for (int i = 0; i < 150; ++i) {
    Frame();
    for (int k = 0; k < 3; ++k)
      if (alive[k] < 0 && items[k]->owner().activeSelf()) alive[k] = Time::time() - start;
  }
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(alive[k], 0.5f * (k + 1), 2 * kFrame) << "item " << k;
  EXPECT_EQ(shoot->weaponslotcount, 4) << "not every item reached a slot";
  for (int k = 0; k < 3; ++k) EXPECT_EQ(shoot->WeaponAt(k + 1), items[k]);
  EXPECT_EQ(shoot->activeWeapon, 3) << "the last item is not in hand";
  EXPECT_FALSE(shoot->IsInvoking("EnableWeapons"));
}

TEST_F(ShootTest, ReleasingTheFireButtonPutsTheSoldierBackOnItsPointAndRestsTheView) {
  struct Case {
    const char* point;
    int index;
  } cases[] = {{"simple", 1}, {"right", 0}, {"left", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point);
    SetUp();
    p2p->currentPointIndex = c.index;
    lm->player_cover_pos[c.index]->transform().SetPosition({2.0f, 0.0f, 3.0f});
    cover->incover = true;
    shoot->PressDownShootBtnClick();
    EXPECT_EQ(p2p->rb->constraints() & RigidbodyConstraints::FreezePositionX, RigidbodyConstraints::None);
    player->transform().SetPosition({2.6f, 0.0f, 3.1f});  // stepped out to peek
    shoot->PressUpShootBtnClick();
    EXPECT_FALSE(aim->aim);
    EXPECT_FALSE(aim->peekCorner);
    EXPECT_FALSE(cover->corner);
    EXPECT_EQ(manager->h, 0.0f);
    EXPECT_TRUE(shoot->IsInvoking("ResetCamera"));
    EXPECT_NEAR(Distance(player->transform().position(), Vec3{2.0f, 0.0f, 3.0f}), 0.0f, 1e-5f);
    EXPECT_NE(p2p->rb->constraints() & RigidbodyConstraints::FreezePositionX, RigidbodyConstraints::None);
    Frame(40);
    EXPECT_EQ(cam->camOffset, (Vec3{0.2f, 0.0f, -3.2f})) << "the view did not come to rest";
    EXPECT_FALSE(shoot->IsInvoking("ResetCamera"));
  }
}

TEST_F(ShootTest, TheFireButtonPeeksByTheCoverPointsName) {
  struct Case {
    const char* point;
    int index;
    float h;
    Vec3 camOffset;
    bool peek;
  } cases[] = {
      {"right", 0, 1.0f, {0.24f, 0.2f, -1.7f}, true},
      {"left", 2, -1.0f, {-0.24f, 0.2f, -2.0f}, true},
      {"simple", 1, 0.0f, {0.2f, 0.2f, -2.0f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point);
    SetUp();
    p2p->currentPointIndex = c.index;
    cover->incover = true;
    shoot->PressDownShootBtnClick();
    EXPECT_EQ(manager->h, c.h);
    EXPECT_EQ(cam->camOffset, c.camOffset);
    EXPECT_EQ(aim->peekCorner, c.peek);
    EXPECT_EQ(cover->corner, c.peek);
    if (c.peek) {
      EXPECT_EQ(cover->possibleAction, CoverActions::TURN);
      EXPECT_EQ(cam->targetCamOffset.x, c.h);
      EXPECT_TRUE(shoot->IsInvoking("AimTrue"));
    }
    Frame(15);  // 0.25 s: ToggleAimOn and "AimTrue" have both run
    EXPECT_TRUE(aim->aim);
    EXPECT_FALSE(shoot->IsInvoking("AimTrue"));
  }
  // Out of cover the button does nothing but unlock the soldier.
  SetUp();
  cover->incover = false;
  shoot->PressDownShootBtnClick();
  EXPECT_EQ(manager->h, 0.0f);
  Frame(15);
  EXPECT_FALSE(aim->aim);
}

}  // namespace
}  // namespace peek::testing
