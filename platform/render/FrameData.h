// What one frame draws, collected from the scene by the render service and handed to a backend:
// per camera, mesh instances batched by shape (or static model), colour and texture, skinned characters
// with their joint matrices, camera-facing bands (lines, particles); the light and its shadow box, the sky
// and fog, and the post-processing settings. Containers are reused from frame to frame.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/MeshRenderer.h"
#include "platform/render/PostProcessVolume.h"

namespace peek {

struct Model;

struct MeshBatch {
  PrimitiveShape shape = PrimitiveShape::Box;
  const Model* model = nullptr;  ///< a static model drawn in place of the shape
  int texture = -1;              ///< picture id laid over the surface in world space; -1: plain
  float tiling = 2.0f;           ///< metres per repeat of the texture
  bool castShadows = true;
  bool unlit = false;
  Color color;
  std::vector<Mat4> models;  ///< world matrices, one per instance
};

struct SkinnedDraw {
  const Model* model = nullptr;
  Color tint;
  std::uint32_t firstJoint = 0;  ///< into FrameData::joints
  std::uint32_t jointCount = 0;
  bool castShadows = true;
};

struct ColorVertex {
  Vec3 position;  ///< world space
  Color color;
};

struct CameraPass {
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Vec3 position{0.0f};
  Color clearColor;
  bool clear = true;          ///< the first camera clears; later ones draw over it
  std::vector<MeshBatch> batches;
  std::size_t batchCount = 0;  ///< batches[0, batchCount) are in use this frame
  std::vector<SkinnedDraw> skinned;
  std::vector<ColorVertex> bands;  ///< triangles of lines and particles, unlit

  std::size_t instanceCount() const;
};

struct FrameData {
  std::vector<CameraPass> passes;
  std::size_t passCount = 0;
  Vec3 lightDirection{0.3f, -1.0f, 0.4f};  ///< direction the light travels, normalised
  Color lightColor{1.0f, 1.0f, 1.0f, 1.0f};
  float ambient = 0.35f;
  int shadowQuality = 0;        ///< 0 off, 1 low, 2 high (the stored setting, when the light casts shadows)
  Mat4 lightViewProj{1.0f};     ///< world to the shadow map's clip space
  bool sky = false;             ///< the first camera draws the sky gradient instead of its clear colour
  Color skyTop, skyHorizon, skyGround;
  float fogStart = 0.0f, fogEnd = 0.0f;  ///< metres; fogEnd <= fogStart: no fog
  std::vector<Mat4> joints;     ///< skin matrices of every skinned draw of this frame
  ColorGrading grading;  ///< already scaled by the volume's weight
  Bloom bloom;
  int width = 0, height = 0;  ///< pixels of the frame
  float renderScale = 1.0f;   ///< share of the frame's width and height the 3D scene is drawn at (0.5 to 1)
  bool postProcessing = true; ///< grading and bloom; off: the scene reaches the screen as drawn

  // Draw calls the meshes of this frame need: one per batch.
  std::size_t drawCalls() const;
};

}  // namespace peek
