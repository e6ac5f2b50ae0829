// The demo player's gun: an instant ray shot with a laser line drawn for half a period, one shot per press
// (SEMI, which then locks the trigger for two periods) or while held (AUTO). Every shot alerts the enemies
// through the "GameController" object and hurts what it hits through "HitCallback".
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Types.h"

namespace peek {
class AudioSource;
class LineRenderer;
}  // namespace peek

class PlayerShooting : public peek::Component {
public:
  enum class WeaponMode : std::int32_t { SEMI = 0, AUTO = 1 };

  peek::Ref<peek::SceneObject> shotOrigin;      ///< start and direction of the shot ray
  peek::Ref<peek::SceneObject> drawShotOrigin;  ///< start of the drawn laser line
  peek::LayerMask shotMask = peek::kDefaultRaycastLayers;
  WeaponMode weaponMode = WeaponMode::SEMI;
  std::int32_t RPM = 600;        ///< shots per minute, > 0
  peek::Ref<peek::LineRenderer> laserLine;
  float weaponRange = 100.0f;    ///< metres
  float bulletDamage = 10.0f;    ///< health points per hit
  bool canShot = false;          ///< a shot may be fired
  peek::Ref<peek::AudioSource> gunAudio;
  float halfShotDuration = 0.05f;  ///< seconds: half a shot period, 60 / RPM / 2

  void Shoot();
  // Receiver of "PlayerDead": the gun stays silent from now on.
  void PlayerDead();

  void OnStart() override;
  void OnUpdate() override;

  static void Describe(peek::TypeBuilder<PlayerShooting>& t);

private:
  bool playerDead_ = false;
  peek::Routine ShotEffect();
};

template <>
struct peek::EnumNames<PlayerShooting::WeaponMode> {
  static constexpr const char* names[] = {"SEMI", "AUTO"};
};
