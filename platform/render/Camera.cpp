// Camera matrices and screen projections.
#include "platform/render/Camera.h"

#include "platform/core/Screen.h"
#include "platform/core/World.h"

namespace peek {

void Camera::Describe(TypeBuilder<Camera>& t) {
  t.Field("fieldOfView", &Camera::fieldOfView).Range(1, 179)
      .Field("nearClipPlane", &Camera::nearClipPlane).RangeAbove(0)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("depth", &Camera::depth);
}

// Both searches ask for an enabled camera, so a disabled one is passed over even when it carries
// the tag.
Camera* Camera::main() {
  World& w = World::Get();
  if (Camera* tagged = w.FindComponentWhere<Camera>(
          [](Camera& c) { return c.enabled() && c.owner().CompareTag("MainCamera"); }))
    return tagged;
  return w.FindComponentWhere<Camera>([](Camera& c) { return c.enabled(); });
}

float Camera::aspect() const {
  return static_cast<float>(Screen::width()) / static_cast<float>(std::max(1, Screen::height()));
}

Mat4 Camera::viewMatrix() const {
  // Our axes are +Z forward (left-handed); GL looks down -Z, so the view flips z.
  const Transform& t = transform();
  // The conjugate of a unit quaternion is its inverse, so this undoes the camera's rotation after
  // the translation below undoes its position. Unrotated at (0, 0, -10), the world origin lands at
  // z = 10, and the flip makes that -10, in front for GL.
  Mat4 rot = glm::mat4_cast(glm::conjugate(t.rotation()));
  Mat4 view = rot * glm::translate(Mat4(1.0f), -t.position());
  return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * view;
}

Mat4 Camera::projectionMatrix() const {
  float fov = glm::clamp(fieldOfView, 1.0f, 179.0f);
  // The fields are public and can hold anything, so the planes are forced apart here: near 0
  // becomes 0.0001, and a far plane at or before near moves to near + 0.001, which keeps the
  // matrix free of a division by zero.
  float n = std::max(nearClipPlane, 1e-4f);
  float f = std::max(farClipPlane, n + 1e-3f);
  return glm::perspective(glm::radians(fov), aspect(), n, f);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  Vec4 clip = projectionMatrix() * viewMatrix() * Vec4(world, 1.0f);
  float distance = glm::dot(world - transform().position(), transform().forward());
  // A point in the camera's own plane has w near 0 and no place on the screen; x and y come back
  // as 0.
  if (std::abs(clip.w) < 1e-7f) return {0.0f, 0.0f, distance};
  Vec3 ndc = Vec3(clip) / clip.w;
  return {(ndc.x * 0.5f + 0.5f) * Screen::width(), (ndc.y * 0.5f + 0.5f) * Screen::height(), distance};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  // The inverse of the mapping in WorldToScreenPoint: on a 1280 pixel wide screen x = 960 gives
  // 0.5, halfway from the centre to the right edge.
  Vec2 ndc{screen.x / std::max(1, Screen::width()) * 2.0f - 1.0f, screen.y / std::max(1, Screen::height()) * 2.0f - 1.0f};
  float tanHalf = std::tan(glm::radians(glm::clamp(fieldOfView, 1.0f, 179.0f)) * 0.5f);
  // A point on the plane one unit ahead of the camera; at a 60 degree field of view its top edge
  // is at y = tan(30°), about 0.577.
  Vec3 local{ndc.x * tanHalf * aspect(), ndc.y * tanHalf, 1.0f};
  Ray r;
  r.origin = transform().position();
  r.direction = glm::normalize(transform().TransformDirection(local));
  return r;
}

}  // namespace peek
