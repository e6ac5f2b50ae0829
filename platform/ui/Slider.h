// Sliders: a value between minValue and maxValue, set by code or by dragging across the slider's
// rectangle. Changing the value calls the change handlers, unless set with SetValueWithoutNotify.
// The optional fill and handle rectangles follow the value (fill from the left, handle at the value).
#pragma once

#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace peek {

class Slider : public Selectable {
public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;  ///< round the value to whole numbers
  ValueEvent onValueChanged;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;

  static void Describe(TypeBuilder<Slider>& t);

  void OnCreate() override { SetValueWithoutNotify(value_); }

  float value() const { return value_; }
  // Clamps (and rounds for whole numbers); calls the change handlers when the value changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * n); }

  void OnPointerDown(Vec2 position) override { DragTo(position); }
  void OnPointerDrag(Vec2 position) override { DragTo(position); }

private:
  float Constrain(float v) const;
  void UpdateVisuals();
  void DragTo(Vec2 position);

  float value_ = 0.0f;
};

}  // namespace peek
