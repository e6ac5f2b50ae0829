// Buttons, sliders and what makes a selectable interactable.
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/core/SceneObject.h"

namespace peek {

// Decides whether an element may respond, and turns presses and drags into events. Buttons check
// IsInteractable before a press and use held_ to pair it with its release. Slider drags become a
// 0..1 fraction, which SetValue constrains, stores, shows and then reports to the handlers.
bool Selectable::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  for (const Transform* t = &transform(); t; t = t->parent())
    if (const CanvasGroup* g = t->owner().GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable)
      return false;
  return true;
}

bool Button::Press() {
  if (!IsInteractable()) return false;
  onClick.Invoke({"button", owner().name});
  return true;
}

bool Button::PointerDown() {
  if (held_ || !IsInteractable()) return false;
  held_ = true;
  onPress.Invoke({"button", owner().name, "press"});
  return true;
}

// Interactability is not asked here, so a button disabled while held still sends its release.
void Button::PointerRelease() {
  if (!held_) return;
  held_ = false;
  onRelease.Invoke({"button", owner().name, "release"});
}

void Slider::Describe(TypeBuilder<Slider>& t) {
  t.Field("interactable", &Slider::interactable)
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("value", &Slider::value_)
      .Field("onValueChanged", &Slider::onValueChanged)
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect);
}

// Reversed limits are accepted: with minValue 10 and maxValue 0, 12 becomes 10. NaN and infinities
// become the lower limit.
float Slider::Constrain(float v) const {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (!std::isfinite(v)) v = lo;
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
  const float next = Constrain(v);
  // Compared after constraining: with whole numbers, moving from 3.6 to 3.9 stays at 4 and calls
  // nobody.
  if (next == value_) return;
  value_ = next;
  UpdateVisuals();
  onValueChanged.Invoke(value_, {"slider", owner().name});
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Constrain(v);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  // The sign is kept so reversed limits work: from 10 to 0, a value of 7.5 gives -2.5 / -10 =
  // 0.25.
  const float span = maxValue - minValue;
  return std::abs(span) < 1e-12f ? 0.0f : std::clamp((value_ - minValue) / span, 0.0f, 1.0f);
}

void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  if (RectTransform* f = fillRect.Get()) {
    f->anchorMin.x = 0.0f;
    f->anchorMax.x = n;
  }
  if (RectTransform* h = handleRect.Get()) h->anchorMin.x = h->anchorMax.x = n;
}

void Slider::DragTo(Vec2 position) {
  const RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) return;
  const Rect r = rt->screenRect();
  // screenRect is empty when the slider has no screen corners; the value then stays as it is, and
  // the division below never meets zero.
  if (r.width <= 0.0f) return;
  SetNormalizedValue(std::clamp((position.x - r.x) / r.width, 0.0f, 1.0f));
}

}  // namespace peek
