// Test helpers for the interface and renderer: a fresh world with the render (chosen mode) and
// interface services, and small builders for canvases and elements.
#pragma once

#include <string>

#include "platform/Platform.h"
#include "platform/core/World.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"

namespace peek::testing {

inline void StartUiWorld(RenderMode mode = RenderMode::None, int width = 1280, int height = 720) {
  World::Reset();
  PlatformOptions options;
  options.render = mode;
  options.width = width;
  options.height = height;
  std::string error;
  InitRender(options, &error);
  InitUi(options, &error);
}

inline void StopUiWorld() {
  ShutdownUi();
  ShutdownRender();
  World::Reset();
}

inline SceneObject* MakeCanvas(const std::string& name = "Canvas") {
  SceneObject* obj = World::Get().CreateObject(name);
  obj->AddComponent<RectTransform>();
  obj->AddComponent<Canvas>();
  return obj;
}

// An element anchored at the canvas's bottom-left corner: its rectangle is (x, y, w, h) in canvas units.
inline SceneObject* MakeElement(SceneObject* parent, const std::string& name, float x, float y, float w, float h) {
  SceneObject* obj = World::Get().CreateObject(name, parent);
  auto* rt = obj->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = {0.0f, 0.0f};
  rt->pivot = {0.0f, 0.0f};
  rt->anchoredPosition = {x, y};
  rt->sizeDelta = {w, h};
  return obj;
}

}  // namespace peek::testing
