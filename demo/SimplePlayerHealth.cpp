// The demo player's health number, hurt indicators and the death fade that reloads the first scene.
//
// A hit with no shooter (origin none) takes its health but draws no indicator: an indicator must point at
// someone.
#include "demo/SimplePlayerHealth.h"

#include "health/HurtHUD.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Gui.h"
#include "platform/ui/NumberText.h"

using namespace peek;

void SimplePlayerHealth::Describe(TypeBuilder<SimplePlayerHealth>& t) {
  t.Base<HealthManager>()
      .Field("health", &SimplePlayerHealth::health)
      .Field("canvas", &SimplePlayerHealth::canvas)
      .Field("hurtTemplate", &SimplePlayerHealth::hurtTemplate)
      .Field("decayFactor", &SimplePlayerHealth::decayFactor)
      .Method("Damage", &SimplePlayerHealth::Damage);
}

std::string SimplePlayerHealth::HealthText(float value) {
  return NumberText(value);
}

void SimplePlayerHealth::OnCreate() {
  // A previous death paused every sound.
  AudioListener::SetPause(false);
  HurtHUD* hud = owner().AddComponent<HurtHUD>();
  hud->Setup(canvas.Get(), hurtTemplate, decayFactor, &owner());
  hurtUI = hud;
}

void SimplePlayerHealth::TakeDamage(Vec3, Vec3, float damage, Collider*, SceneObject* origin) {
  health -= damage;
  if (hurtTemplate && canvas && origin)
    if (HurtHUD* hud = hurtUI.Get()) hud->DrawHurtUI(origin, HurtHUD::HashCodeOf(*origin));
}

void SimplePlayerHealth::OnInterfacePass() {
  if (health > 0.0f) {
    GuiStyle style;
    style.fontSize = 50;
    style.textColor = Color{1.0f, 1.0f, 1.0f, 1.0f};
    Gui::Label(Gui::FromTopLeft(0.0f, static_cast<float>(Screen::height()) - 60.0f, 30.0f, 30.0f), HealthText(health),
               style);
  } else if (!dead) {
    dead = true;
    StartRoutine(ReloadScene());
  }
}

Routine SimplePlayerHealth::ReloadScene() {
  World::Get().SendMessage(owner(), "PlayerDead", {}, SendOptions::DontRequireReceiver);
  co_await WaitSeconds{0.5f};
  if (SceneObject* c = canvas.Get()) c->SetActive(false);
  AudioListener::SetPause(true);
  if (Camera* cam = Camera::main()) {
    cam->backgroundColor = Color{0.0f, 0.0f, 0.0f, 1.0f};
    cam->cullingMask = 0;
  }
  co_await WaitSeconds{1.0f};
  World::Get().LoadScene(0);
}
