// Meshes: a primitive shape, or the mesh of a static model file, in one colour (times the model's own
// colours), optionally textured, posed by its object's world transform. The renderer batches every mesh
// of the same shape or model, colour and texture into one instanced draw.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Types.h"

namespace peek {

struct Model;

enum class PrimitiveShape { Box, Sphere, Capsule, Cylinder, Plane };
template <> struct EnumNames<PrimitiveShape> {
  static constexpr const char* names[] = {"Box", "Sphere", "Capsule", "Cylinder", "Plane"};
};
inline constexpr int kPrimitiveShapeCount = 5;

class MeshRenderer : public Component {
public:
  PrimitiveShape mesh = PrimitiveShape::Box;  ///< box 1×1×1, sphere diameter 1, capsule/cylinder 1 wide 2 tall, plane 10×10
  Color color{0.8f, 0.8f, 0.8f, 1.0f};       ///< the material: one colour, lit by the directional light; alpha < 1 draws it translucent
  std::string model;    ///< glTF file of a static mesh drawn in place of the shape ("models/rifle.gltf"); empty: the shape
  std::string texture;  ///< picture under content/textures/ laid over the surface in world space; empty: plain colour
  float tiling = 2.0f;  ///< metres one repeat of the texture covers (> 0)
  bool castShadows = true;
  bool unlit = false;   ///< drawn in its own colour whatever the light (flashes, glowing things); casts no shadow

  static void Describe(TypeBuilder<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::mesh)
        .Field("color", &MeshRenderer::color)
        .Field("model", &MeshRenderer::model)
        .Field("texture", &MeshRenderer::texture)
        .Field("tiling", &MeshRenderer::tiling).RangeAbove(0)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("unlit", &MeshRenderer::unlit);
  }

  // The loaded model and texture id for the current fields; a file that cannot be used is reported once
  // and the shape is drawn instead.
  const Model* ResolvedModel();
  int ResolvedTexture();

private:
  std::string modelFor_, textureFor_;
  std::shared_ptr<const Model> model_;
  int texture_ = -1;
  bool modelTried_ = false, textureTried_ = false;
};

}  // namespace peek
