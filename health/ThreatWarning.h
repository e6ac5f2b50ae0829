// Threat warnings: a moment before an enemy fires at the soldier, a marker over that enemy (or, when it is off
// screen, an arrow at the screen's edge pointing to it). The marker closes in and the arrow pulls toward the
// edge as the shot nears, and both carry a "!": shape and motion tell the warning apart, not colour alone.
// Enemies announce their next shot each frame they stand ready to fire; the stored setting "threatWarnings"
// (1 on, the default; 0 off) is read on each frame, so the settings panel takes effect at once.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/LiveInstance.h"
#include "platform/math/Types.h"

namespace peek {
class Camera;
}

class ThreatWarning : public peek::Component {
public:
  float leadTime = 0.8f;      ///< seconds before a shot that its warning shows (0.1..3)
  float markerSize = 44.0f;   ///< pixels on a 720-line screen, scaled with the screen's height (> 0)
  float headHeight = 2.3f;    ///< metres above the enemy's feet where the marker floats
  peek::Color color{1.0f, 0.62f, 0.08f, 1.0f};  ///< bright amber, outlined in near-black for any background
  int showing = 0;            ///< warnings on screen after this frame's updates (read by scripts and the HUD)

  static void Describe(peek::TypeBuilder<ThreatWarning>& t);
  static peek::LiveInstance<ThreatWarning> instance;

  // An enemy that will fire at game time `fireTime` if it still stands then. Called every frame it stands;
  // a warning lapses when its enemy stops announcing (hides, dies) or the time passes.
  static void Announce(peek::SceneObject& shooter, float fireTime);

  void OnCreate() override;
  // Room for a warning per enemy of the scene, made before play.
  void OnSceneLoaded() override;
  void OnDestroy() override;
  void OnLateUpdate() override;
  void OnInterfacePass() override;

  struct Threat {
    peek::Ref<peek::SceneObject> shooter;
    float fireTime = 0.0f;
    std::uint64_t announcedFrame = 0;
  };
  // Where one warning goes on a screen of w × h pixels (origin bottom-left): on screen over the point, or at
  // the edge (inset by `margin`) in the direction of the point, `angle` radians from +X toward it.
  struct Placement {
    bool onScreen = false;
    peek::Vec2 position{0.0f};
    float angle = 0.0f;
  };
  static Placement Place(const peek::Camera& camera, const peek::Vec3& world, float w, float h, float margin);

  // The warnings showing now: announced in this frame or the last, the shot within leadTime, the setting on.
  // The list is rebuilt in place on each call (valid until the next).
  const std::vector<const Threat*>& Showing() const;
  const std::vector<Threat>& threats() const { return threats_; }

private:
  std::vector<Threat> threats_;
  mutable std::vector<const Threat*> showing_;  // Showing's answer, kept so the frames allocate nothing
  static float MarkerReach(float size, float progress);
  void DrawMarker(peek::Vec2 topLeftCentre, float size, float progress) const;
  void DrawArrow(peek::Vec2 topLeftCentre, float angleDown, float size, float progress) const;
};
