// Spawning, aiming and fading the hurt indicators.
//
// A shooter destroyed while its indicator shows: the indicator keeps the direction it last pointed at
// and fades out on its normal schedule (there is no position left to aim at, and a sudden disappearance
// would hide that the hit happened).
#include "health/HurtHUD.h"

#include <cmath>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/math/Rotation.h"
#include "platform/math/Scalar.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace peek;

std::int32_t HurtHUD::HashCodeOf(const SceneObject& obj) {
  // Slot and generation together: a slot reused by a later object gets a different code.
  return static_cast<std::int32_t>(obj.HandleSlot() * 2654435761u ^ (obj.HandleGeneration() << 24));
}

void HurtHUD::Setup(SceneObject* canvasRoot, const TemplateRef& templateRef, float decay, SceneObject* playerObj) {
  canvas = canvasRoot;
  hurtTemplate = templateRef;
  decayFactor = decay;
  player = playerObj;
  hurtUIdata.clear();
  Camera* main = Camera::main();
  cam = main ? &main->owner() : nullptr;
}

Vec3 HurtHUD::ViewForward() const {
  if (SceneObject* c = cam.Get()) return c->transform().forward();
  return player ? player->transform().forward() : kForward;
}

Vec3 HurtHUD::ToShooter(const HurtData& d) const {
  SceneObject* shooter = d.shotOrigin.Get();
  if (!shooter || !player) return Vec3(0.0f);
  return shooter->transform().position() - player->transform().position();
}

void HurtHUD::DrawHurtUI(SceneObject* shotOrigin, std::int32_t hashId) {
  if (auto it = hurtUIdata.find(hashId); it != hurtUIdata.end()) {
    if (Image* img = it->second.hurtImg.Get()) img->color = GetUpdatedAlpha(img->color, true);
    return;
  }
  if (!hurtTemplate || !shotOrigin) return;
  SceneObject* spawned = Instantiate(*hurtTemplate.prototype->root, canvas.Get());
  if (!spawned) return;
  Image* img = spawned->GetComponentInChildren<Image>(true);
  if (!img) {
    Log::Error("hurt indicator template \"" + hurtTemplate.path() + "\" has no Image");
    World::Get().Destroy(spawned);
    return;
  }
  HurtData data{shotOrigin, img};
  SetRotation(*img, ViewForward(), ToShooter(data));
  PlaceAtEdge(*img);
  hurtUIdata.emplace(hashId, data);
}

void HurtHUD::SetRotation(Image& hurtUI, Vec3 orientation, Vec3 shotDirection) {
  orientation.y = 0.0f;
  shotDirection.y = 0.0f;
  float angle = 0.0f;
  const float lengths = glm::length(orientation) * glm::length(shotDirection);
  if (lengths >= 1e-15f) angle = std::acos(Clamp(glm::dot(orientation, shotDirection) / lengths, -1.0f, 1.0f)) * 57.29578f;
  const float sign = orientation.x * shotDirection.z - orientation.z * shotDirection.x >= 0.0f ? 1.0f : -1.0f;
  Transform& t = hurtUI.transform();
  const Vec3 e = t.localEulerAngles();
  t.SetLocalEulerAngles({e.x, e.y, sign * angle});
}

void HurtHUD::PlaceAtEdge(Image& hurtUI) {
  RectTransform* rt = hurtUI.GetComponent<RectTransform>();
  Transform* parent = hurtUI.transform().parent();
  const RectTransform* area = parent ? parent->owner().GetComponent<RectTransform>() : nullptr;
  if (!rt || !area) return;
  // Zero rotation points to the top of the screen; a positive angle turns it to the left.
  const float z = hurtUI.transform().localEulerAngles().z * 0.017453293f;
  const Vec2 dir{-std::sin(z), std::cos(z)};
  const Rect r = area->rect();
  const float inset = rt->sizeDelta.y * 0.5f + 6.0f;
  const float hx = std::max(r.width * 0.5f - inset, 0.0f), hy = std::max(r.height * 0.5f - inset, 0.0f);
  float t = 1e9f;
  if (std::abs(dir.x) > 1e-4f) t = std::min(t, hx / std::abs(dir.x));
  if (std::abs(dir.y) > 1e-4f) t = std::min(t, hy / std::abs(dir.y));
  rt->anchorMin = rt->anchorMax = rt->pivot = Vec2{0.5f, 0.5f};
  rt->anchoredPosition = dir * t;
}

Color HurtHUD::GetUpdatedAlpha(Color currentColor, bool reset) const {
  currentColor.a = reset ? 1.0f : currentColor.a - decayFactor * Time::deltaTime();
  return currentColor;
}

void HurtHUD::DestroyHurtUI(std::int32_t key) {
  auto it = hurtUIdata.find(key);
  if (it == hurtUIdata.end()) return;
  if (Image* img = it->second.hurtImg.Get()) World::Get().Destroy(&img->owner());
  hurtUIdata.erase(it);
}

void HurtHUD::OnSceneLoaded() { faded_.reserve(kMarkerRoom); }

void HurtHUD::OnUpdate() {
  std::vector<std::int32_t>& faded = faded_;
  faded.clear();
  const Vec3 view = ViewForward();
  for (auto& [key, data] : hurtUIdata) {
    Image* img = data.hurtImg.Get();
    if (!img) {  // destroyed with the HUD: nothing left to fade
      faded.push_back(key);
      continue;
    }
    if (data.shotOrigin) SetRotation(*img, view, ToShooter(data));
    PlaceAtEdge(*img);
    img->color = GetUpdatedAlpha(img->color, false);
    if (img->color.a <= 0.0f) faded.push_back(key);
  }
  for (std::int32_t key : faded) DestroyHurtUI(key);
}
