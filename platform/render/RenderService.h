// The render service: owns the backend, collects the frame's draw lists from the scene in OnRender,
// gathers the overlay during the interface pass, and hands both to the backend in OnPresent.
#pragma once

#include <memory>

#include "platform/core/Layers.h"
#include "platform/core/Service.h"
#include "platform/render/FrameData.h"
#include "platform/render/GraphicsSettings.h"
#include "platform/render/Overlay.h"
#include "platform/render/RenderBackend.h"

namespace peek {

class RenderService final : public EngineService {
public:
  explicit RenderService(std::unique_ptr<RenderBackend> backend);
  ~RenderService() override;

  // Before the interface service (which fills the overlay in its own OnRender).
  int Priority() const override { return 100; }
  void OnRender() override;
  // Resolves the models and textures every renderer of the new scene names, the inactive ones too, so
  // a group that shows up in play does not import its model in that frame.
  void OnSceneLoaded(const nlohmann::json& settings) override;
  void OnPresent() override;

  // Builds this frame's draw lists from the live scene (public for the benchmark).
  void Collect();

  RenderBackend& backend() { return *backend_; }
  Overlay& overlay() { return overlay_; }
  // The overlay's top layer (modal panels), put over the immediate-mode pass when the frame is presented.
  Overlay& topOverlay() { return top_; }
  const FrameData& frame() const { return frame_; }
  std::uint64_t presentedFrames() const { return presented_; }
  const GraphicsSettings& graphics() const { return graphics_; }
  void SetGraphics(const GraphicsSettings& g) { graphics_ = g; }

  static RenderService* Current();

private:
  void ReserveFrameLists(std::size_t skins, std::size_t joints, std::size_t cameras);
  void CollectPass(CameraPass& pass, const class Camera& cam);
  void AddBands(CameraPass& pass, const class Camera& cam);

  std::unique_ptr<RenderBackend> backend_;
  FrameData frame_;
  Overlay overlay_;
  Overlay top_;
  std::uint64_t presented_ = 0;
  GraphicsSettings graphics_;

  void CollectLight();
  void FitShadowBox(const class Light& light);

  struct MeshItem {
    LayerMask layerBit;
    PrimitiveShape shape;
    const struct Model* model;
    int texture;
    float tiling;
    bool castShadows;
    bool unlit;
    Color color;
    Mat4 model4;
  };
  struct SkinnedItem {
    LayerMask layerBit;
    SkinnedDraw draw;
  };
  std::vector<MeshItem> meshes_;
  std::vector<SkinnedItem> skinned_;
  std::vector<class Camera*> cameras_;
  std::size_t bandRoom_ = 0;  // vertices of lines and particles a pass gets room for at scene load
};

}  // namespace peek
