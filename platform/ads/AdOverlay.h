// Draws what the ad network shows: banners and medium rectangles as docked strips, a full-screen ad as
// a cover over the whole game with its close button. It is a tree of interface objects of its own
// ("Ad Overlay"), kept across scene loads, on a canvas above every canvas of the game, so the pointer,
// the renderer and scenario scripts treat it like any other interface.
#pragma once

#include "platform/core/Handle.h"

namespace peek {

class SceneObject;

class AdOverlay {
public:
  static constexpr const char* kRootName = "Ad Overlay";
  static constexpr int kSortingOrder = 30000;     ///< above every canvas of the game
  static constexpr float kUnitsPerPoint = 1.6f;   ///< canvas units per ad point (banner sizes are in points)

  // Brings the overlay in line with the network's state; builds it the first time something is shown.
  void Sync();

private:
  SceneObject* Build();
  Ref<SceneObject> root_;
};

}  // namespace peek
