// Triangle meshes of the primitive shapes, in the object's local space:
// box 1×1×1 and sphere of diameter 1 centred on the origin; capsule and cylinder 1 wide and 2 tall,
// centred; plane 10×10 in the XZ plane facing +Y.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/MeshRenderer.h"

namespace peek {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
};

MeshData BuildPrimitive(PrimitiveShape shape);

}  // namespace peek
