// The enemy health bar's facing, fade and hiding.
#include "enemy_ai/HealthBillboardManager.h"

#include "platform/core/Clock.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"

using namespace peek;

namespace {
Image* BillboardChildImage(SceneObject& root, std::string_view name) {
  Transform* child = root.transform().Find(name);
  return child ? child->owner().GetComponent<Image>() : nullptr;
}
Color BillboardWithoutAlpha(Color c) {
  c.a = 0.0f;
  return c;
}
}  // namespace

void HealthBillboardManager::Initialise() {
  if (initialised_) return;
  initialised_ = true;
  hud = BillboardChildImage(owner(), "HUD");
  bar = BillboardChildImage(owner(), "Bar");
  m_Camera = Camera::main();
  // The background and the bar keep their own colours; both fade to transparent together.
  if (Image* h = hud.Get()) originalColor = h->color;
  if (Image* b = bar.Get()) originalBarColor = b->color;
  noAlphaColor = BillboardWithoutAlpha(originalColor);
  noAlphaBarColor = BillboardWithoutAlpha(originalBarColor);
}

void HealthBillboardManager::OnStart() {
  Initialise();
  // A hit before the first frame has shown the bar already: keep it.
  if (!shown_) owner().SetActive(false);
}

void HealthBillboardManager::SetVisible() {
  Initialise();
  shown_ = true;
  owner().SetActive(true);
  decayTimer_ = 0.0f;
  if (Image* h = hud.Get()) h->color = originalColor;
  if (Image* b = bar.Get()) b->color = originalBarColor;
}

void HealthBillboardManager::OnLateUpdate() {
  if (!m_Camera) m_Camera = Camera::main();
  if (Camera* cam = m_Camera.Get()) transform().SetRotation(cam->transform().rotation());
  decayTimer_ += Time::deltaTime();
  if (decayTimer_ >= decayDuration) {
    owner().SetActive(false);
    return;
  }
  const float half = decayDuration * 0.5f;
  if (decayTimer_ > half) {
    const float t = (decayTimer_ - half) / half;
    if (Image* h = hud.Get()) h->color = LerpColor(originalColor, noAlphaColor, t);
    if (Image* b = bar.Get()) b->color = LerpColor(originalBarColor, noAlphaBarColor, t);
  }
}
