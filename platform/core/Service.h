// Engine services (physics, navigation, animation, input, audio, rendering) plug into the frame here.
// The world calls each registered service at its fixed moments; services own their backends.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace peek {

class EngineService {
public:
  virtual ~EngineService() = default;
  // Ordering among services in the same phase: lower first.
  virtual int Priority() const { return 0; }
  virtual void OnPhysicsStep(float stepSeconds) {}    // after the components' physics-step hooks
  virtual void OnSampleInput(float unscaledDelta) {}  // once per frame, before the update hooks
  virtual void OnAnimate(float deltaTime) {}          // after scheduled calls and routines
  virtual void OnRender() {}                          // after the after-update hooks
  virtual void OnPresent() {}                         // after the immediate-mode interface pass
  virtual void OnEndFrame() {}
  // A scene finished loading; settings is the scene file's "settings" object (may be null).
  virtual void OnSceneLoaded(const nlohmann::json& settings) {}
  virtual void OnSceneUnloading() {}
  virtual void OnPause(bool paused) {}
};

}  // namespace peek
