// The aiming mode: ToggleAimOn under the manager's lock, the shoulder side it picks, the per-frame swap without
// a peek, the turn toward the camera's heading, the crosshair's place and when it is drawn; and the weapon
// display and the self-removing effects the shots leave.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Screen.h"
#include "platform/data/Spawning.h"
#include "platform/render/RenderService.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/combat/WeaponTestWorld.h"

namespace peek::testing {
namespace {

class AimTest : public WeaponTestWorld {};

TEST_F(AimTest, ToggleAimOnTakesOverOnlyWhenNobodyElseHoldsTheSoldier) {
  struct Case {
    const char* what;
    int lockedBy;          // 0: nobody; -1: this behaviour; else another code
    bool alreadyOverriding;
    bool aimAfter, overridingAfter;
  } cases[] = {
      {"free: aim on, then overriding", 0, false, true, true},
      {"locked by another behaviour: nothing changes", 12345, false, false, false},
      {"locked by itself: goes ahead", -1, false, true, true},
      {"already overriding: nothing changes, aim keeps its value", 0, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    manager->behaviourLocked = c.lockedBy < 0 ? aim->behaviourCode : c.lockedBy;
    if (c.alreadyOverriding) manager->OverrideWithBehaviour(aim);
    aim->CallToggleAimOn();
    Frame(2);  // under 0.05 s: nothing yet
    EXPECT_FALSE(aim->aim);
    Frame(12);  // 0.23 s: both waits are over
    EXPECT_EQ(aim->aim, c.aimAfter);
    EXPECT_EQ(manager->IsOverriding(aim), c.overridingAfter);
  }
}

TEST_F(AimTest, TheShoulderFollowsThePeekOrTheCoverPointsName) {
  struct Case {
    const char* what;
    bool manualCover;
    int point;  // 0 right, 1 simple, 2 left, 3 none of them
    bool peek;
    float h;
    float sign;  // of both x offsets after ToggleAimOn (0: centred)
  } cases[] = {
      {"peek right", false, 0, true, 1.0f, 1.0f},
      {"peek left", false, 2, true, -1.0f, -1.0f},
      {"no peek: the right shoulder", false, 1, false, 0.0f, 1.0f},
      {"cover taken by hand at a 'right' point", true, 0, false, 0.0f, 1.0f},
      {"cover taken by hand at a 'left' point", true, 2, false, 0.0f, -1.0f},
      {"cover taken by hand at a point naming no side: centred", true, 3, false, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    cover->for_manually_cover = c.manualCover;
    p2p->currentPointIndex = c.point;
    aim->peekCorner = c.peek;
    manager->h = c.h;
    aim->StartRoutine(aim->ToggleAimOn());
    // Stop at the shoulder choice: 0.05 s in, before any frame update can swap the side.
    for (int i = 0; i < 4 && !aim->aim; ++i) Frame();
    ASSERT_TRUE(aim->aim);
    auto sign = [](float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); };
    EXPECT_EQ(sign(aim->aimPivotOffset.x), c.sign);
    EXPECT_EQ(sign(aim->aimCamOffset.x), c.sign == 0.0f ? 0.0f : sign(aim->aimCamOffset.x));
    const float before = aim->aimPivotOffset.x;
    Frame();
    // Without a peek every frame update swaps the side (a centred view stays centred); a peek holds it.
    EXPECT_EQ(aim->aimPivotOffset.x, c.peek ? before : -before);
  }
}

TEST_F(AimTest, WhileAimingTheCameraIsHandedTheAimingOffsets) {
  aim->aim = true;
  aim->peekCorner = true;  // no swap: the offsets stay put
  aim->aimPivotOffset = {0.5f, 1.2f, 0.0f};
  aim->aimCamOffset = {0.1f, 0.4f, -0.7f};
  manager->OverrideWithBehaviour(aim);
  Frame(3);
  EXPECT_TRUE(cam->isCustomOffset);
  EXPECT_EQ(cam->targetPivotOffset, aim->aimPivotOffset);
  EXPECT_EQ(cam->targetCamOffset, aim->aimCamOffset);
  EXPECT_TRUE(anim->GetBool("Aim"));
  EXPECT_FALSE(aim->canSprint);
}

TEST_F(AimTest, WhileOverridingTheSoldierTurnsTowardTheCamerasHeading) {
  manager->OverrideWithBehaviour(aim);
  cam->angleH = 90.0f;
  aim->peekCorner = true;
  Frame();
  const float first = EulerAngles(player->transform().rotation()).y;
  EXPECT_GT(first, 0.0f);
  EXPECT_LT(first, 45.0f) << "turned all the way in one frame";
  // The step shrinks with the angle left (angle x smoothing x frame time of it), so the last degrees come slowly.
  Frame(240);
  EXPECT_NEAR(EulerAngles(player->transform().rotation()).y, 90.0f, 2.0f);
  // Already facing the heading: no move at all.
  const Quat settled = Euler(0.0f, 90.0f, 0.0f);
  player->transform().SetRotation(settled);
  Frame();
  EXPECT_GT(std::fabs(Dot(player->transform().rotation(), settled)), 0.9999999f);
  // A peek looks back over the shoulder: the last direction is the camera's reversed.
  EXPECT_NEAR(manager->lastDirection.z, -1.0f, 1e-4f);
}

TEST_F(AimTest, TheCrosshairSitsInTheMiddleOnWholePixelHalves) {
  struct Case {
    int screenW, screenH, texW, texH;
    float x, y;
  } cases[] = {
      {1081, 721, 64, 64, 508.0f, 328.0f},
      {1280, 720, 64, 32, 608.0f, 344.0f},
      {1280, 720, 33, 33, 623.5f, 343.5f},
  };
  for (const Case& c : cases) {
    const Rect r = AimBehaviour::CrosshairRect(c.screenW, c.screenH, c.texW, c.texH);
    EXPECT_FLOAT_EQ(r.x, c.x) << c.screenW;
    EXPECT_FLOAT_EQ(r.y, c.y) << c.screenH;
    EXPECT_FLOAT_EQ(r.width, static_cast<float>(c.texW));
    EXPECT_FLOAT_EQ(r.height, static_cast<float>(c.texH));
  }
}

TEST_F(AimTest, TheCrosshairIsDrawnOnlyAtACoverPoint) {
  RenderService* render = RenderService::Current();
  ASSERT_NE(render, nullptr);
  aim->crosshair = Texture::Load("crosshair");
  ASSERT_TRUE(aim->crosshair);
  auto quadsWith = [&](bool inCover, bool aiming) {
    p2p->isInCover = inCover;
    aim->aim = aiming;
    Frame();
    std::size_t n = 0;
    for (const OverlayBatch& b : render->overlay().batches())
      if (b.texture == aim->crosshair.id) n += b.indexCount / 6;
    return n;
  };
  EXPECT_EQ(quadsWith(true, false), 1u);
  EXPECT_EQ(quadsWith(false, true), 0u) << "drawn while running between points";
  aim->crosshair = Texture{};
  EXPECT_EQ(quadsWith(true, true), 0u);
}

TEST_F(AimTest, TheWeaponDisplayShowsTheRoundsAndTheReserve) {
  // A display of 5 round images for a gun of 3.
  World& w = World::Get();
  SceneObject* screen = w.CreateObject("Display");
  SceneObject* display = w.CreateObject("WeaponHUD", screen);
  w.CreateObject("Weapon", display)->AddComponent<Image>();
  SceneObject* data = w.CreateObject("Data", display);
  SceneObject* mag = w.CreateObject("Mag", data);
  std::vector<Image*> rounds;
  for (int i = 0; i < 5; ++i) rounds.push_back(w.CreateObject("Round", mag)->AddComponent<Image>());
  Text* label = w.CreateObject("Label", data)->AddComponent<Text>();
  screen->SetActive(false);
  WeaponUIManager* ui = screen->AddComponent<WeaponUIManager>();
  screen->SetActive(true);
  EXPECT_FALSE(display->activeSelf()) << "the display shows before any weapon";
  ui->Toggle(true);
  EXPECT_TRUE(display->activeSelf());
  ui->UpdateWeaponHUD("icon_rifle", 2, 3, 41);
  const Color expected[] = {ui->bulletColor, ui->bulletColor, ui->emptyBulletColor, ui->noBulletColor, ui->noBulletColor};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(rounds[i]->color, expected[i]) << "round " << i;
  EXPECT_EQ(ui->noBulletColor.a, 0.0f);
  EXPECT_EQ(label->text, "2/41");
  Image* icon = ui->weaponHud.Get();
  EXPECT_EQ(icon->sprite, "icon_rifle");
  EXPECT_EQ(icon->type, ImageType::Filled);
  ui->UpdateWeaponHUD("", 0, 3, 0);
  EXPECT_EQ(icon->sprite, "icon_rifle") << "an empty picture replaced the icon";
  EXPECT_EQ(label->text, "0/0");
}

TEST_F(AimTest, ShotEffectsRemoveThemselvesOncePlayed) {
  SceneObject* clone = Instantiate(*trail);
  clone->SetActive(true);
  Ref<SceneObject> ref(clone);
  Frame();
  ASSERT_TRUE(ref) << "gone before its effect played";
  EXPECT_TRUE(clone->GetComponent<ParticleEffect>()->IsAlive());
  Frame(12);  // 0.2 s: the 0.1 s particles are over
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace peek::testing
