// A recoil shake: jitters its own object's local position for a moment, shrinking to nothing, then eases
// it back to rest. Started by ShakeOnShoot (a control or an animation event of the scene may call it).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Types.h"

class PlayerRecoilShake : public peek::Component {
public:
  float shakeDuration = 0.2f;    ///< seconds a shake lasts, > 0
  float shakeMagnitude = 0.15f;  ///< largest offset, local units, >= 0
  float returnSpeed = 2.0f;      ///< per second: fraction of the offset closed while easing back, >= 0
  peek::Vec3 originalPosition{0.0f};  ///< rest local position
  float shakeTimer = 0.0f;       ///< seconds of shake left

  void OnStart() override;
  void OnUpdate() override;
  void ShakeOnShoot();

  static void Describe(peek::TypeBuilder<PlayerRecoilShake>& t) {
    t.Field("shakeDuration", &PlayerRecoilShake::shakeDuration).RangeAbove(0)
        .Field("shakeMagnitude", &PlayerRecoilShake::shakeMagnitude).Range(0, peek::kNoLimit)
        .Field("returnSpeed", &PlayerRecoilShake::returnSpeed).Range(0, peek::kNoLimit)
        .Field("shakeTimer", &PlayerRecoilShake::shakeTimer)
        .Method("ShakeOnShoot", &PlayerRecoilShake::ShakeOnShoot);
  }
};
