// Lines: a strip through points, drawn as a band of constant width that faces the camera.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Types.h"

namespace peek {

class LineRenderer : public Component {
public:
  std::vector<Vec3> positions;
  float width = 0.05f;         ///< world units (>= 0)
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  bool useWorldSpace = true;   ///< false: points are in the object's local space

  static void Describe(TypeBuilder<LineRenderer>& t) {
    t.Field("positions", &LineRenderer::positions)
        .Field("width", &LineRenderer::width).Range(0, kNoLimit)
        .Field("color", &LineRenderer::color)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace);
  }
  int positionCount() const { return static_cast<int>(positions.size()); }
  void SetPosition(int index, const Vec3& p) {
    if (index >= 0 && index < positionCount()) positions[static_cast<std::size_t>(index)] = p;
  }
};

}  // namespace peek
