// The soldier's current cover point, from the running level.
#include "combat/CoverPointLookup.h"

#include "level/Level.h"
#include "movement/PointToPointCover.h"

peek::SceneObject* CurrentCoverPoint(const PointToPointCover* traversal) {
  const Level* level = Level::current;
  return level && traversal ? level->CoverPoint(traversal->currentPointIndex) : nullptr;
}
