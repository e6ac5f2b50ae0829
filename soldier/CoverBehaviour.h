// The soldier's cover: ManuallyHandleCover looks for a wall or box right next to the soldier and
// crouches against it, or, when already covering, stands up again. incover is true while in cover.
#pragma once

#include <cstdint>

#include "platform/math/Types.h"
#include "soldier/GenericBehaviour.h"

// What the soldier may do at a cover's edge.
enum class CoverActions : std::int32_t { NONE = 0, TURN = 1, CHANGE = 2, JUMP = 3 };
template <>
struct peek::EnumNames<CoverActions> {
  static constexpr const char* names[] = {"NONE", "TURN", "CHANGE", "JUMP"};
};

class CoverBehaviour : public GenericBehaviour {
public:
  float coverSearchDistance = 1.5f;  ///< metres from the soldier's chest a cover surface may be, 0.3..5
  float coverHeight = 1.0f;          ///< metres above the feet where the search ray runs, 0.2..2
  bool for_manually_cover = true;    ///< cover is taken only when asked, never on contact

  bool incover = false;              ///< true while the soldier is in cover
  bool corner = false;               ///< the soldier peeks round the cover's edge (set by the fire button)
  bool possibleCover = false;        ///< another cover is within reach: a peek would change cover instead
  CoverActions possibleAction = CoverActions::NONE;  ///< what the cover's edge offers
  peek::Vec3 coverNormal{0.0f};      ///< outward normal of the surface covered against (world)
  peek::Vec3 coverPoint{0.0f};       ///< point on the surface the soldier leans against (world)

  void ManuallyHandleCover();

  static void Describe(peek::TypeBuilder<CoverBehaviour>& t);

private:
  bool FindCoverSurface(peek::Vec3& point, peek::Vec3& normal) const;
  void EnterCover(const peek::Vec3& point, const peek::Vec3& normal);
  void ExitCover();
};
