// Feeding input into the engine: the desktop host forwards window events here, scenario scripts and
// tests call it directly. Events fed between frames become visible at the next input sample; a press
// and a release of the same key or finger that arrive before one sample are seen over two frames
// (pressed, then released), so a quick tap is never lost.
// Screen coordinates: pixels, origin bottom-left, y up.
#pragma once

#include <optional>
#include <string_view>

#include "platform/math/Types.h"

namespace peek::InputFeed {
void PointerDown(int id, Vec2 pixelPos);  // a touch begins (desktop: left mouse button = touch 0)
void PointerMove(int id, Vec2 pixelPos);
void PointerUp(int id, Vec2 pixelPos);
void PointerCancel(int id);
void KeyDown(std::string_view key);        // key names: "a".."z", "0".."9", "space", "escape", "return", "tab",
void KeyUp(std::string_view key);          // "left shift", "left ctrl", "up", "down", "left", "right", "backspace"
void MouseMove(Vec2 pixelPos);
void MouseButton(int button, bool down);   // 0 left, 1 right, 2 middle
void MouseWheel(float delta);
void SetAxisOverride(std::string_view axis, std::optional<float> value);  // scripts
void ClearAll();
}  // namespace peek::InputFeed
