// Eases the camera after its target.
#include "demo/DemoCameraFollow.h"

#include <cmath>

#include "platform/core/Clock.h"
#include "platform/math/Scalar.h"

using namespace peek;

// Places the camera at the target plus the offset on start, then closes a share of the remaining
// gap in each late update.
void DemoCameraFollow::OnStart() {
  if (SceneObject* t = target.Get()) transform().SetPosition(t->transform().position() + offset);
}

void DemoCameraFollow::OnLateUpdate() {
  SceneObject* t = target.Get();
  if (!t) return;
  const Vec3 want = t->transform().position() + offset;
  // The exponential keeps the pace independent of frame rate: smoothing 6 over 1/60 s gives 1 -
  // exp(-0.1), about 0.095.
  const float k = smoothing > 0.0f ? 1.0f - std::exp(-smoothing * Time::deltaTime()) : 1.0f;
  transform().SetPosition(Lerp(transform().position(), want, k));
}
