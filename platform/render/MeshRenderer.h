// Meshes: a primitive shape in one colour, posed by its object's world transform.
// The renderer batches every mesh of the same shape and colour into one instanced draw.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Types.h"

namespace peek {

enum class PrimitiveShape { Box, Sphere, Capsule, Cylinder, Plane };
template <> struct EnumNames<PrimitiveShape> {
  static constexpr const char* names[] = {"Box", "Sphere", "Capsule", "Cylinder", "Plane"};
};
inline constexpr int kPrimitiveShapeCount = 5;

class MeshRenderer : public Component {
public:
  PrimitiveShape mesh = PrimitiveShape::Box;  ///< box 1×1×1, sphere diameter 1, capsule/cylinder 1 wide 2 tall, plane 10×10
  Color color{0.8f, 0.8f, 0.8f, 1.0f};       ///< the material: one colour, lit by the directional light

  static void Describe(TypeBuilder<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::mesh).Field("color", &MeshRenderer::color);
  }
};

}  // namespace peek
