// Directional hurt indicators: one fading image per shooter, turned on screen toward that shooter and
// re-aimed every frame as the camera and the shooter move. A new hit from the same shooter restores its
// indicator's alpha instead of adding another.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/data/Spawning.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Types.h"

namespace peek {
class Image;
}

class HurtHUD : public peek::Component {
public:
  struct HurtData {
    peek::Ref<peek::SceneObject> shotOrigin;  ///< the shooter (its transform is aimed at)
    peek::Ref<peek::Image> hurtImg;           ///< the indicator image
  };

  peek::Ref<peek::SceneObject> canvas;  ///< parent of the indicator images
  peek::TemplateRef hurtTemplate;
  float decayFactor = 0.8f;  ///< alpha lost per second, > 0
  std::map<std::int32_t, HurtData> hurtUIdata;  ///< by the shooter's hash code
  std::vector<std::int32_t> faded_;  ///< markers gone this frame; kept for its room
  peek::Ref<peek::SceneObject> player;
  peek::Ref<peek::SceneObject> cam;  ///< the main camera at set-up; none: the player's own facing is used

  void Setup(peek::SceneObject* canvasRoot, const peek::TemplateRef& templateRef, float decay,
             peek::SceneObject* playerObj);
  void DrawHurtUI(peek::SceneObject* shotOrigin, std::int32_t hashId);
  void SetRotation(peek::Image& hurtUI, peek::Vec3 orientation, peek::Vec3 shotDirection);
  peek::Color GetUpdatedAlpha(peek::Color currentColor, bool reset) const;
  void DestroyHurtUI(std::int32_t key);
  // Moves an indicator along the direction it points to the edge of its parent's rectangle, so that it reads
  // as a wedge at the side of the screen the shot came from.
  static void PlaceAtEdge(peek::Image& hurtUI);

  void OnUpdate() override;
  // Room for the markers that fade out in one frame (one per shooter), made before play.
  void OnSceneLoaded() override;
  static constexpr std::size_t kMarkerRoom = 32;

  // The integer identity of a shooter: stable while it lives, distinct from every other live object.
  static std::int32_t HashCodeOf(const peek::SceneObject& obj);

  static void Describe(peek::TypeBuilder<HurtHUD>& t) { t.Field("decayFactor", &HurtHUD::decayFactor).RangeAbove(0); }

private:
  peek::Vec3 ViewForward() const;
  peek::Vec3 ToShooter(const HurtData& d) const;
};
