// Makes enemies hear the player's shots. Each shot sends "RootAlertNearby" with its origin to the
// "GameController" object; once a second the latest one is relayed as "AlertCallback" to every collider on
// the alert layers within alertRadius, and from each of them on for extraWaves more tiers.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Types.h"

namespace EnemyAI {

class AlertManagement : public peek::Component {
public:
  float alertRadius = 0.0f;              ///< metres
  int extraWaves = 0;                    ///< tiers an alert is forwarded beyond the first
  peek::LayerMask alertMask = 1u << 12;  ///< layers of the colliders that hear

  void OnStart() override;
  // The alert's kept buffers get room for the scene's hearing colliders.
  void OnSceneLoaded() override;
  // Receiver of "RootAlertNearby": remembers the shot; shots within one period collapse into the last.
  void RootAlertNearby(peek::Vec3 origin);
  // The once-a-second relay of the remembered shot.
  void PingAlert();
  // Tells every alert collider within alertRadius of origin about target, then forwards from each of them.
  void AlertNearby(const peek::Vec3& origin, const peek::Vec3& target, int wave);

  bool alertPending() const { return alert_; }

  static void Describe(peek::TypeBuilder<AlertManagement>& t) {
    t.Field("alertRadius", &AlertManagement::alertRadius).Range(0, 50)
        .Field("extraWaves", &AlertManagement::extraWaves).Range(0, peek::kNoLimit)
        .Field("alertMask", &AlertManagement::alertMask)
        .Method("RootAlertNearby", &AlertManagement::RootAlertNearby)
        .Method("PingAlert", &AlertManagement::PingAlert);
  }

private:
  peek::Vec3 current_{0.0f};
  bool alert_ = false;
};

}  // namespace EnemyAI
