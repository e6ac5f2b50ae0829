// What one frame draws, collected from the scene by the render service and handed to a backend:
// per camera, mesh instances batched by shape and colour, camera-facing bands (lines, particles),
// the light and the post-processing settings. Containers are reused from frame to frame.
#pragma once

#include <vector>

#include "platform/render/MeshRenderer.h"
#include "platform/render/PostProcessVolume.h"

namespace peek {

struct MeshBatch {
  PrimitiveShape shape = PrimitiveShape::Box;
  Color color;
  std::vector<Mat4> models;  ///< world matrices, one per instance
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
  std::vector<ColorVertex> bands;  ///< triangles of lines and particles, unlit

  std::size_t instanceCount() const;
};

struct FrameData {
  std::vector<CameraPass> passes;
  std::size_t passCount = 0;
  Vec3 lightDirection{0.3f, -1.0f, 0.4f};  ///< direction the light travels, normalised
  Color lightColor{1.0f, 1.0f, 1.0f, 1.0f};
  float ambient = 0.35f;
  ColorGrading grading;  ///< already scaled by the volume's weight
  Bloom bloom;
  int width = 0, height = 0;  ///< pixels of the frame

  // Draw calls the meshes of this frame need: one per batch.
  std::size_t drawCalls() const;
};

}  // namespace peek
