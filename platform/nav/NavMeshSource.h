// Marks an object's colliders as navigation-mesh input. The navigation service builds the scene's mesh from the
// solid (non-trigger) colliders of every active object carrying a NavMeshSource, and of its children when
// `includeChildren` is set, and builds it again after a source is enabled or disabled:
//   - box and mesh colliders give their triangles (mesh triangles face up when (b - a) x (c - a) has +Y);
//   - sphere and capsule colliders give the box of their bounds.
// With `walkable` the tops of the shapes can be walked on (if flat enough); without it they only block agents,
// e.g. cover props an agent must walk around.
// In content: {"type": "NavMeshSource", "walkable": false}.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace peek {

class NavMeshSource : public Component {
public:
  bool walkable = true;
  bool includeChildren = true;

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(TypeBuilder<NavMeshSource>& t) {
    t.Field("walkable", &NavMeshSource::walkable).Field("includeChildren", &NavMeshSource::includeChildren);
  }
};

}  // namespace peek
