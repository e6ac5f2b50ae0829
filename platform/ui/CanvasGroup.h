// Element groups: an opacity shared by every element below the group's object (multiplied through
// nested groups), and switches for taking input: interactable (buttons and sliders below respond)
// and blocksRaycasts (elements below are found by the pointer hit test).
#pragma once

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace peek {

class CanvasGroup : public Component {
public:
  bool interactable = true;
  bool blocksRaycasts = true;

  static void Describe(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha_)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  }

  float alpha() const { return std::clamp(alpha_, 0.0f, 1.0f); }
  void SetAlpha(float a) { alpha_ = std::clamp(a, 0.0f, 1.0f); }  ///< 0 (invisible) .. 1

private:
  float alpha_ = 1.0f;
};

}  // namespace peek
