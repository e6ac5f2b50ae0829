// The interface service: delivers the pointer to buttons and sliders after input is sampled, and draws
// the canvases into the renderer's overlay after the scene is collected (before the immediate-mode pass).
#pragma once

#include "platform/core/Handle.h"
#include "platform/core/Service.h"
#include "platform/math/Types.h"

namespace peek {

class Overlay;
class Selectable;

class UiService final : public EngineService {
public:
  UiService();
  ~UiService() override;
  int Priority() const override { return 110; }  // after input (samples) and the renderer (clears the overlay)
  void OnSampleInput(float unscaledDelta) override;
  void OnRender() override;
  void OnSceneUnloading() override { ReleasePointer(); }
  // Reads the font and every picture the scene's images name (also on inactive panels) now, so that the
  // first frame that shows one does not read a file, and makes room for the layout and the drawing of every
  // element, so that showing a panel in play allocates nothing.
  void OnSceneLoaded(const nlohmann::json& settings) override;

  // Pointer phases, fed from the input state (PointerInput.cpp) or directly by tests.
  void PointerDown(int id, Vec2 pos);
  void PointerMove(int id, Vec2 pos);
  void PointerUp(int id, Vec2 pos);
  // A cancelled touch: the held element hears a pointer up outside itself (a hold ends, nothing clicks).
  void CancelPointer(int id);
  // Forgets the held element without telling it (scene unload: it is going away).
  void ReleasePointer();

  static UiService* Current();
  // Draws every canvas as a frame does: modal layers into top, which the renderer puts over the
  // immediate-mode pass, the rest into overlay.
  static void DrawCanvases(Overlay& overlay, Overlay& top);

private:
  int pointerId_ = -1;           // finger holding a selectable, -1 none
  Ref<Selectable> pressed_;
};

}  // namespace peek
