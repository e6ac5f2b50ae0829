// The small health bar over a state-machine enemy's head: hidden until the enemy is hit, then shown facing
// the camera for decayDuration seconds, fading out over the second half.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Types.h"

namespace peek {
class Camera;
class Image;
}  // namespace peek

class HealthBillboardManager : public peek::Component {
public:
  float decayDuration = 2.0f;  ///< seconds the bar stays after a hit, > 0

  // Shows the bar again at full opacity and restarts its time.
  void SetVisible();

  float decayTimer() const { return decayTimer_; }

  void OnStart() override;
  void OnLateUpdate() override;

  static void Describe(peek::TypeBuilder<HealthBillboardManager>& t) {
    t.Field("decayDuration", &HealthBillboardManager::decayDuration).RangeAbove(0)
        .Field("decayTimer", &HealthBillboardManager::decayTimer_)
        .Method("SetVisible", &HealthBillboardManager::SetVisible);
  }

private:
  peek::Ref<peek::Camera> m_Camera;
  peek::Ref<peek::Image> hud;
  peek::Ref<peek::Image> bar;
  float decayTimer_ = 0.0f;
  peek::Color originalColor;
  peek::Color noAlphaColor;
  peek::Color originalBarColor;
  peek::Color noAlphaBarColor;
  bool initialised_ = false;
  bool shown_ = false;  // SetVisible ran

  void Initialise();
};
