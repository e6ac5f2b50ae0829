// The soldier's cover: a search for a wall or box right next to the soldier, crouching against it,
// and standing up again.
#include "soldier/CoverBehaviour.h"

#include <cmath>
#include <optional>

#include "platform/anim/Animator.h"
#include "platform/core/Transform.h"
#include "platform/math/Rotation.h"
#include "platform/math/Scalar.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "soldier/BasicBehaviour.h"

namespace {
// Horizontal directions the search tries, in the soldier's frame: ahead first, so a soldier that ran up
// to a wall covers against the wall it faces.
constexpr int kSearchDirections = 8;
// A surface steeper than this (|normal.y| below it) counts as a wall, metres per metre.
constexpr float kMaxWallNormalY = 0.5f;
}  // namespace

bool CoverBehaviour::FindCoverSurface(peek::Vec3& point, peek::Vec3& normal) const {
  const peek::Transform& me = transform();
  const peek::Vec3 origin = me.position() + peek::kUp * coverHeight;
  std::optional<peek::RaycastHit> best;
  for (int i = 0; i < kSearchDirections; ++i) {
    const float yaw = 360.0f * static_cast<float>(i) / kSearchDirections;
    const peek::Vec3 dir = peek::AngleAxis(yaw, peek::kUp) * me.forward();
    const peek::Vec3 flat = peek::Normalized(peek::Vec3(dir.x, 0.0f, dir.z));
    auto hit = peek::Physics::Raycast(origin, flat, coverSearchDistance, peek::kDefaultRaycastLayers,
                                      peek::QueryTriggers::Ignore);
    if (!hit || std::fabs(hit->normal.y) > kMaxWallNormalY) continue;
    if (hit->object == &owner()) continue;  // the soldier's own body
    if (!best || hit->distance < best->distance) best = hit;
  }
  if (!best) return false;
  point = best->point;
  normal = peek::Normalized(peek::Vec3(best->normal.x, 0.0f, best->normal.z));
  return true;
}

void CoverBehaviour::EnterCover(const peek::Vec3& point, const peek::Vec3& normal) {
  incover = true;
  coverPoint = point;
  coverNormal = normal;
  // Face the cover: the enemies are beyond it, and the combat peeks and aims over or around it.
  transform().SetRotation(peek::LookRotation(-normal, peek::kUp));
  if (behaviourManager && behaviourManager->anim) {
    behaviourManager->anim->SetBool("Cover", true);
    behaviourManager->anim->SetFloat("Crouch", 1.0f);
  }
}

void CoverBehaviour::ExitCover() {
  incover = false;
  if (behaviourManager && behaviourManager->anim) {
    behaviourManager->anim->SetBool("Cover", false);
    behaviourManager->anim->SetFloat("Crouch", 0.0f);
  }
}

void CoverBehaviour::ManuallyHandleCover() {
  if (incover) {
    ExitCover();
    return;
  }
  peek::Vec3 point{0.0f};
  peek::Vec3 normal{0.0f};
  if (FindCoverSurface(point, normal)) EnterCover(point, normal);
}

void CoverBehaviour::Describe(peek::TypeBuilder<CoverBehaviour>& t) {
  t.Field("canSprint", &CoverBehaviour::canSprint)
      .Field("coverSearchDistance", &CoverBehaviour::coverSearchDistance).Range(0.3, 5)
      .Field("coverHeight", &CoverBehaviour::coverHeight).Range(0.2, 2)
      .Field("for_manually_cover", &CoverBehaviour::for_manually_cover)
      .Field("incover", &CoverBehaviour::incover)
      .Field("corner", &CoverBehaviour::corner)
      .Field("possibleCover", &CoverBehaviour::possibleCover)
      .Field("possibleAction", &CoverBehaviour::possibleAction)
      .Method("ManuallyHandleCover", &CoverBehaviour::ManuallyHandleCover);
}
