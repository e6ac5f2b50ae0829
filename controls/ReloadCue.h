// The reload cue on the weapon panel: while the soldier's reload runs (its animation bool "Reload"), the
// panel's "Reloading" element shows, its bar filling over the reload's expected length, so a player who
// pressed reload, or ran dry, sees why the gun does not fire.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace peek {
class Animator;
class Image;
}  // namespace peek

class ReloadCue : public peek::Component {
public:
  peek::Ref<peek::Animator> soldier;    ///< the animator whose "Reload" bool tells a reload runs
  peek::Ref<peek::SceneObject> cue;     ///< shown while reloading
  peek::Ref<peek::Image> bar;           ///< filled image: the share of the reload done
  float expectedSeconds = 1.5f;         ///< how long a reload takes, for the bar (> 0)

  bool showing() const;
  void OnUpdate() override;

  static void Describe(peek::TypeBuilder<ReloadCue>& t) {
    t.Field("soldier", &ReloadCue::soldier)
        .Field("cue", &ReloadCue::cue)
        .Field("bar", &ReloadCue::bar)
        .Field("expectedSeconds", &ReloadCue::expectedSeconds).RangeAbove(0);
  }

private:
  float started_ = -1.0f;  // game time the running reload began, < 0 when none
};
