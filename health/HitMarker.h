// The hit marker and the kill confirmation: when one of the soldier's shots strikes an enemy, four short
// strokes flash around the middle of the view; when the shot kills, the strokes grow larger and red and the
// word "ELIMINATED" shows under them for a moment. Drawn in the immediate-mode pass over everything.
#pragma once

#include "platform/core/LiveInstance.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Types.h"

class HitMarker : public peek::Component {
public:
  float hitTime = 0.18f;    ///< seconds a hit's strokes stay (> 0)
  float killTime = 0.9f;    ///< seconds the kill confirmation stays (> 0)
  float size = 22.0f;       ///< pixels on a 720-line screen from the centre to the strokes' far ends (> 0)
  peek::Color hitColor{1.0f, 1.0f, 1.0f, 1.0f};
  peek::Color killColor{1.0f, 0.22f, 0.15f, 1.0f};

  static void Describe(peek::TypeBuilder<HitMarker>& t);
  static peek::LiveInstance<HitMarker> instance;

  // A shot struck an enemy; `killed` when that shot ended it.
  static void Confirm(bool killed);

  void OnCreate() override;
  void OnDestroy() override;
  void OnInterfacePass() override;

  // 0..1 of the current hit and kill displays (1 just after, 0 when gone); for the HUD and tests.
  float HitStrength() const;
  float KillStrength() const;
  int kills() const { return kills_; }

private:
  float lastHit_ = -1e9f, lastKill_ = -1e9f;
  int kills_ = 0;
};
