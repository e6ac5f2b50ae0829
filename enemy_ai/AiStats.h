// The stats assets of the state-machine enemies: GeneralStats, common to every enemy, and ClassStats, one
// enemy class's weapon, aim pose and shot effects. Shared, read-only at run time.
#pragma once

#include <cstdint>

#include "enemy_ai/AiAsset.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Layers.h"
#include "platform/data/Spawning.h"
#include "platform/math/Types.h"

namespace EnemyAI {

class GeneralStats : public AiAsset {
public:
  float patrolSpeed = 2.0f;            ///< m/s while patrolling
  float chaseSpeed = 5.0f;             ///< m/s while searching
  float evadeSpeed = 15.0f;            ///< m/s while running to cover
  float patrolWaitTime = 2.0f;         ///< seconds at each patrol waypoint
  peek::LayerMask obstacleMask = 0;
  float angleDeadzone = 5.0f;          ///< degrees of aim clearance that avoid flicker
  float speedDampTime = 0.4f;          ///< seconds
  float angularSpeedDampTime = 0.2f;   ///< seconds
  float angleResponseTime = 0.2f;      ///< seconds to turn an angle into angular speed
  float aboveCoverHeight = 1.5f;       ///< metres above the feet that sight over low cover is tested from
  peek::LayerMask coverMask = 0;
  peek::LayerMask shotMask = 0;
  peek::LayerMask targetMask = 0;

  static void Describe(AiAssetBuilder<GeneralStats>& b) {
    b.Field("patrolSpeed", &GeneralStats::patrolSpeed).Range(0, peek::kNoLimit)
        .Field("chaseSpeed", &GeneralStats::chaseSpeed).Range(0, peek::kNoLimit)
        .Field("evadeSpeed", &GeneralStats::evadeSpeed).Range(0, peek::kNoLimit)
        .Field("patrolWaitTime", &GeneralStats::patrolWaitTime).Range(0, peek::kNoLimit)
        .Field("obstacleMask", &GeneralStats::obstacleMask)
        .Field("angleDeadzone", &GeneralStats::angleDeadzone).Range(0, peek::kNoLimit)
        .Field("speedDampTime", &GeneralStats::speedDampTime).Range(0, peek::kNoLimit)
        .Field("angularSpeedDampTime", &GeneralStats::angularSpeedDampTime).Range(0, peek::kNoLimit)
        .Field("angleResponseTime", &GeneralStats::angleResponseTime).Range(0, peek::kNoLimit)
        .Field("aboveCoverHeight", &GeneralStats::aboveCoverHeight)
        .Field("coverMask", &GeneralStats::coverMask)
        .Field("shotMask", &GeneralStats::shotMask)
        .Field("targetMask", &GeneralStats::targetMask);
  }
};

enum class WeaponType : std::int32_t { NONE = 0, SHORT = 1, LONG = 2 };

}  // namespace EnemyAI

template <>
struct peek::EnumNames<EnemyAI::WeaponType> {
  static constexpr const char* names[] = {"NONE", "SHORT", "LONG"};
};

namespace EnemyAI {

class ClassStats : public AiAsset {
public:
  peek::Vec3 aimOffset{0.0f};     ///< degrees, added to the aim rotation after animation
  peek::Vec3 leftArmAim{0.0f};    ///< degrees, left arm while aiming a short gun
  peek::Vec3 leftArmGuard{0.0f};  ///< degrees, left arm while guarding with a long gun
  int changeCoverChance = 0;      ///< percent: chance to move to a cover nearer the target
  WeaponType weaponType = WeaponType::NONE;
  float bulletDamage = 0.0f;      ///< health points per hit
  peek::ClipRef shotSound;
  peek::ClipRef reloadSound;
  float shotRateFactor = 0.0f;    ///< higher fires faster
  float shotErrorRate = 0.0f;     ///< 0 is perfect accuracy
  peek::TemplateRef muzzleFlash;
  peek::TemplateRef shot;
  peek::TemplateRef sparks;
  peek::TemplateRef bulletHole;

  static void Describe(AiAssetBuilder<ClassStats>& b) {
    b.Field("aimOffset", &ClassStats::aimOffset)
        .Field("leftArmAim", &ClassStats::leftArmAim)
        .Field("leftArmGuard", &ClassStats::leftArmGuard)
        .Field("changeCoverChance", &ClassStats::changeCoverChance).Range(0, 100)
        .Field("weaponType", &ClassStats::weaponType)
        .Field("bulletDamage", &ClassStats::bulletDamage).Range(0, peek::kNoLimit)
        .Field("shotSound", &ClassStats::shotSound)
        .Field("reloadSound", &ClassStats::reloadSound)
        .Field("shotRateFactor", &ClassStats::shotRateFactor).Range(0, peek::kNoLimit)
        .Field("shotErrorRate", &ClassStats::shotErrorRate).Range(0, peek::kNoLimit)
        .Field("muzzleFlash", &ClassStats::muzzleFlash)
        .Field("shot", &ClassStats::shot)
        .Field("sparks", &ClassStats::sparks)
        .Field("bulletHole", &ClassStats::bulletHole);
  }
};

}  // namespace EnemyAI
