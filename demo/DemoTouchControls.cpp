// Following the fingers on the stick and the fire button, and feeding the axes.
#include "demo/DemoTouchControls.h"

#include <cmath>
#include <optional>

#include "platform/input/Input.h"
#include "platform/input/InputFeed.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"

using namespace peek;

namespace {
bool Inside(const RectTransform* r, Vec2 p) { return r && r->screenRect().Contains(p); }
Vec2 CentreOf(const Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }
}  // namespace

Vec2 DemoTouchControls::StickValue(Vec2 finger, Vec2 centre, float radius) {
  if (!(radius > 0.0f)) return Vec2(0.0f);
  Vec2 v = (finger - centre) / radius;
  const float len = std::sqrt(v.x * v.x + v.y * v.y);
  if (len > 1.0f) v /= len;
  return v;
}

void DemoTouchControls::OnUpdate() {
  RectTransform* base = stick.Get();
  const int n = Input::touchCount();
  for (int i = 0; i < n; ++i) {
    const Touch t = Input::GetTouch(i);
    const bool ends = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    if (t.phase == TouchPhase::Began && !Ui::ModalShowing()) {
      if (stickFinger_ < 0 && Inside(base, t.position)) stickFinger_ = t.fingerId;
      else if (fireFinger_ < 0 && Inside(fire.Get(), t.position)) fireFinger_ = t.fingerId;
    }
    if (t.fingerId == stickFinger_) {
      if (ends) {
        stickFinger_ = -1;
        value_ = Vec2(0.0f);
      } else if (base) {
        const Rect r = base->screenRect();
        value_ = StickValue(t.position, CentreOf(r), r.width * 0.5f);
      }
    }
    if (t.fingerId == fireFinger_ && ends) fireFinger_ = -1;
  }
  if (RectTransform* k = knob.Get(); k && base) {
    // The knob moves in the base's own units (its rectangle's half width).
    k->anchoredPosition = value_ * (base->rect().width * 0.5f);
  }
  Feed();
}

void DemoTouchControls::Feed() {
  const bool active = stickFinger_ >= 0 || fireFinger_ >= 0;
  if (!active) {
    if (feeding_) Release();
    return;
  }
  feeding_ = true;
  // Whole steps, as keys give: the scripts move at full speed in the stick's direction.
  InputFeed::SetAxisOverride("Horizontal", stickFinger_ >= 0 ? std::optional<float>(value_.x) : std::nullopt);
  InputFeed::SetAxisOverride("Vertical", stickFinger_ >= 0 ? std::optional<float>(value_.y) : std::nullopt);
  // A finger on the stick is also the desktop's left button, which fires: only the fire button fires then.
  InputFeed::SetAxisOverride("Fire1", fireFinger_ >= 0 ? 1.0f : 0.0f);
}

void DemoTouchControls::Release() {
  feeding_ = false;
  InputFeed::SetAxisOverride("Horizontal", std::nullopt);
  InputFeed::SetAxisOverride("Vertical", std::nullopt);
  InputFeed::SetAxisOverride("Fire1", std::nullopt);
}

void DemoTouchControls::OnDisable() {
  stickFinger_ = fireFinger_ = -1;
  value_ = Vec2(0.0f);
  if (feeding_) Release();
}
