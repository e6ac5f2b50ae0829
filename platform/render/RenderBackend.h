// The backend interface of the renderer: the render service collects a frame on the CPU and a backend
// draws it. The null backend draws nothing (headless runs, benchmarks); the GL backend draws through
// SDL2 + epoxy into a window or into SDL's offscreen driver.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/PlatformOptions.h"
#include "platform/render/FrameData.h"
#include "platform/render/Overlay.h"

namespace peek {

// What the last Draw did, for tests and benchmarks: the size of the 3D scene's target (before it is scaled up
// to the frame), the shadow map's size (0: no shadow pass) and the full-screen post-processing passes run.
struct DrawnFrame {
  int sceneWidth = 0, sceneHeight = 0;
  int shadowMapSize = 0;
  int postPasses = 0;
};

class RenderBackend {
public:
  virtual ~RenderBackend() = default;
  virtual const char* name() const = 0;
  // True when frames become pixels that ReadPixels can return.
  virtual bool drawsPixels() const = 0;
  virtual void DrawableSize(int* width, int* height) const = 0;
  virtual void Draw(const FrameData& frame, const Overlay& overlay) = 0;
  virtual void Present() = 0;
  // The last drawn frame as RGBA rows, top row first. False when there is none.
  virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int* width, int* height) = 0;
  virtual DrawnFrame lastDrawn() const { return {}; }
  // Waits until the drawing handed over so far is done (a software rasteriser works on threads of its own).
  virtual void Finish() {}
};

std::unique_ptr<RenderBackend> MakeNullBackend(int width, int height);
// The GL backend; nullptr with *error set when no context can be created.
std::unique_ptr<RenderBackend> MakeGlBackend(const PlatformOptions& options, std::string* error);

}  // namespace peek
