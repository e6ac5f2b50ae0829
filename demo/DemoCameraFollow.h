// The demo scenes' camera: keeps a fixed offset from the player, easing after it, without turning.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Types.h"

class DemoCameraFollow : public peek::Component {
public:
  peek::Ref<peek::SceneObject> target;
  peek::Vec3 offset{0.0f, 13.0f, -10.0f};  ///< metres from the target, world axes
  float smoothing = 6.0f;                   ///< 1/s: how quickly the camera closes on its place; 0 snaps

  void OnStart() override;
  void OnLateUpdate() override;

  static void Describe(peek::TypeBuilder<DemoCameraFollow>& t) {
    t.Field("target", &DemoCameraFollow::target)
        .Field("offset", &DemoCameraFollow::offset)
        .Field("smoothing", &DemoCameraFollow::smoothing);
  }
};
