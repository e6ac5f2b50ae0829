// The colliders on the enemies' target layers, gathered once a frame, for the senses. A sense asks which of
// them touch its sphere; each candidate that could reach the sphere gets the exact test a physics overlap
// query applies, so the answer is the query's, without walking the broadphase over every enemy, wall and
// bone near the sense. With a few targets and many enemies this turns the senses' cost from the density of
// the scene around each enemy into a handful of distance tests; with many targets, into the targets of the
// ground cells the sense can reach.
#pragma once

#include <vector>

#include "platform/core/Layers.h"
#include "platform/math/Types.h"

namespace peek {
class Collider;
}

namespace EnemyAI::TargetIndex {

// The enabled colliders on the mask's layers that touch the sphere, in the order they entered physics (the
// order of an overlap query). Colliders made or enabled during the current frame are known from the next
// frame on. With many targets they are looked up by the ground cell they stood in at the frame's first
// sense: one that moves within a frame is found where it is now if it moved no more than a run's step
// (2 m), and otherwise from the next frame on. The list is filled into `out` (cleared first) so callers can
// keep their buffer.
void Overlapping(const peek::Vec3& center, float radius, peek::LayerMask mask, std::vector<peek::Collider*>& out);
// Room for the mask's list, made at a scene load so that the first sense in play allocates nothing.
void Prepare(peek::LayerMask mask);

}  // namespace EnemyAI::TargetIndex
