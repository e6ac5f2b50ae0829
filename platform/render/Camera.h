// Cameras: a view of the scene from the object's transform. Cameras draw in order of depth; the first
// clears to its colour, later ones draw over it. An emptied culling mask draws no meshes at all.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Types.h"

namespace peek {

struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};
};

class Camera : public Component {
public:
  float fieldOfView = 60.0f;  ///< vertical, degrees (1..179)
  float nearClipPlane = 0.3f;  ///< world units (> 0)
  float farClipPlane = 1000.0f;  ///< world units (> near)
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
  LayerMask cullingMask = kAllLayers;
  float depth = 0.0f;  ///< drawing order, lower first

  static void Describe(TypeBuilder<Camera>& t);

  // The camera tagged "MainCamera", else the first enabled camera; nullptr when there is none.
  static Camera* main();

  float aspect() const;
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix() const;
  // Screen pixels (origin bottom-left) and z = distance along the view; z < 0 behind the camera.
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Ray ScreenPointToRay(Vec2 screen) const;
};

}  // namespace peek
