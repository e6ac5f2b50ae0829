// A small gameplay world for the health tests: a soldier with PlayerHealth, the health HUD with its named
// children (critical frame, bar, placeholder, label), the weapon HUD beside it, a main camera looking
// along +Z, the level manager's fail panel, and the post-processing volume on "GameController".
#pragma once

#include <gtest/gtest.h>

#include "flow/GamePlayManager.h"
#include "game_types.h"
#include "health/BlinkHUD.h"
#include "health/HurtHUD.h"
#include "health/PlayerHealth.h"
#include "platform/Platform.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"
#include "soldier/GenericBehaviour.h"
#include "tests/support/GameWorld.h"
#include "tests/support/RunningLevel.h"

namespace peek::test {

// Builds a fresh scene before each test and gives the tests short helpers to drive it. SetUp
// leaves the player inactive, so a test can still change its components before Begin activates it
// and steps one frame. After that Hit passes damage straight to PlayerHealth, Run advances the
// world, and the tests read the results through the pointers stored here. The world holds the
// objects behind those pointers, so a pointer copied by a test is stale once TearDown has run.
// Tests that loop over cases call TearDown and SetUp themselves to get a new scene for each case.
class HealthHudFixture : public ::testing::Test {
protected:
  // Seconds per step, so 20 frames make one second of game time at time scale 1.
  static constexpr float kFrame = 0.05f;
  // With a full health of 100 this makes three units of bar per health point.
  static constexpr float kBarWidth = 300.0f;

  void SetUp() override {
    peek::testing::StartGameWorld();
    Audio::ClearRecorded();
    World& w = World::Get();
    controller = w.CreateObject("GameController");
    controller->tag = "GameController";
    volume = controller->AddComponent<PostProcessVolume>();
    SceneObject* flow = w.CreateObject("Flow");
    flow->SetActive(false);  // the level start is not under test
    gpm = flow->AddComponent<GamePlayManager>();
    // Undone by ClearRunningLevel in TearDown, so the two calls must stay paired.
    peek::testing::InstallRunningLevel(gpm);
    failPanel = w.CreateObject("FailPanel");
    // Starts hidden, so that finding it active later shows that the death opened it.
    failPanel->SetActive(false);
    gpm->fail_panel = failPanel;

    SceneObject* camObj = w.CreateObject("Main Camera");
    camObj->tag = "MainCamera";
    camObj->AddComponent<Camera>();

    canvas = w.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
    hud = UiObject("HealthHUD", canvas, {0, 0}, {1, 1}, {0, 0});
    frame = UiObject("Bloodframe", hud, {0, 0}, {1, 1}, {0, 0});
    frameImage = frame->AddComponent<Image>();
    frameImage->color = {0.8f, 0.0f, 0.0f, 0.5f};
    blink = frame->AddComponent<BlinkHUD>();
    // Both anchors are the same point, so the size given is the real size, 300 by 30.
    SceneObject* barRoot = UiObject("HealthBar", hud, {0, 1}, {0, 1}, {kBarWidth, 30});
    // The anchors span the parent's height but none of its width: x is the full width, and a y of
    // 0 means the parent's height of 30.
    placeholder = UiObject("Placeholder", barRoot, {0, 0}, {0, 1}, {kBarWidth, 0})->GetComponent<RectTransform>();
    bar = UiObject("Bar", barRoot, {0, 0}, {0, 1}, {kBarWidth, 0})->GetComponent<RectTransform>();
    // With the pivot on the left edge, a change of width moves only the right end.
    placeholder->pivot = bar->pivot = {0.0f, 0.5f};
    label = UiObject("Label", barRoot, {0, 0}, {1, 1}, {0, 0})->AddComponent<Text>();
    weaponHud = UiObject("WeaponHUD", canvas, {1, 0}, {1, 0}, {100, 50});

    player = w.CreateObject("Player");
    player->tag = "Player";
    player->layer = 9;
    player->SetActive(false);  // wired first, created on activation
    animator = player->AddComponent<Animator>();
    animator->SetController("anim/soldier.json");
    // One behaviour sits on the player and one on a child, so the death test can tell whether both
    // are reached.
    ownBehaviour = player->AddComponent<GenericBehaviour>();
    childBehaviour = w.CreateObject("Rig", player)->AddComponent<GenericBehaviour>();
    health = player->AddComponent<PlayerHealth>();
    health->healthHUD = hud;
    std::string err;
    health->hurtTemplate = LoadTemplate("templates/hurt_indicator.json", &err);
    // A failed assertion leaves SetUp at once with the loader's message, and the sound clips below
    // stay unset.
    ASSERT_TRUE(health->hurtTemplate) << err;
    health->hitClips = {ClipRef::FromPath("sounds/hit1.wav"), ClipRef::FromPath("sounds/hit2.wav")};
    health->deathClip = ClipRef::FromPath("sounds/death.wav");
  }
  // A death leaves the time scale at 0, so it is put back to 1 before the next scene. The level is
  // cleared while the world it was installed in still exists.
  void TearDown() override {
    peek::testing::ClearRunningLevel();
    World::Get().clock().timeScale = 1.0f;
    World::Reset();
  }

  SceneObject* UiObject(const std::string& name, SceneObject* parent, Vec2 amin, Vec2 amax, Vec2 size) {
    SceneObject* o = World::Get().CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = amin;
    rt->anchorMax = amax;
    rt->sizeDelta = size;
    return o;
  }
  // Activates the soldier (creation) and runs the first frame (the frame's start-up hides it).
  void Begin() {
    player->SetActive(true);
    Run(1);
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) World::Get().Step(kFrame);
  }
  // A bare object with only a position, which is all the indicator tests need from a shooter.
  SceneObject* Shooter(const std::string& name, Vec3 at) {
    SceneObject* s = World::Get().CreateObject(name);
    s->transform().SetPosition(at);
    return s;
  }
  // The hit point is fixed at 1.5 above the world's origin, which the sound test relies on.
  // Without an origin the hit has no shooter to point at.
  void Hit(float damage, SceneObject* origin = nullptr) {
    health->TakeDamage({0, 1.5f, 0}, {0, 0, -1}, damage, nullptr, origin);
  }
  // Gives 0 when there is no ads manager, so compare it with a count taken earlier in the same
  // test.
  int Interstitials() const { return AdsManager::Current() ? AdsManager::Current()->interstitialRequests : 0; }

  SceneObject *controller = nullptr, *failPanel = nullptr, *canvas = nullptr, *hud = nullptr, *frame = nullptr,
              *weaponHud = nullptr, *player = nullptr;
  PostProcessVolume* volume = nullptr;
  GamePlayManager* gpm = nullptr;
  Image* frameImage = nullptr;
  BlinkHUD* blink = nullptr;
  RectTransform *bar = nullptr, *placeholder = nullptr;
  Text* label = nullptr;
  Animator* animator = nullptr;
  GenericBehaviour *ownBehaviour = nullptr, *childBehaviour = nullptr;
  PlayerHealth* health = nullptr;
};

}  // namespace peek::test
