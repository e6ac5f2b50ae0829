// The cover point the soldier's traversal stands at, looked up in the running level's record: shared by the
// shot (which side to peek) and the aim (which shoulder the camera looks over).
#pragma once

namespace peek {
class SceneObject;
}
class PointToPointCover;

// None outside a level, without a traversal, or when its index is not one of the level's cover points.
peek::SceneObject* CurrentCoverPoint(const PointToPointCover* traversal);
