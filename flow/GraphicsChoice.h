// The player's graphics choices as the game keeps them: shadow quality (the stored "shadowQuality"), render
// scale and effects (our keys "renderScale" and "effects"), read from the store, stored, and handed to the
// renderer at once. Two presets: "Low" (no shadows, half the pixels, no post-processing: playable in
// software rendering) and "High" (everything on); any other mix reads as "Custom".
#pragma once

#include "platform/render/GraphicsSettings.h"

namespace GraphicsChoice {

inline constexpr const char* kShadowQuality = "shadowQuality";  // int 0 off, 1 low, 2 high
inline constexpr const char* kRenderScale = "renderScale";      // int percent, 50..100
inline constexpr const char* kEffects = "effects";              // int 0 off, 1 on (colour grading and bloom)

constexpr int kMinScalePercent = 50;
constexpr int kMaxScalePercent = 100;

enum class Preset { Low, High, Custom };

// The stored choices; values outside their range read as the nearest allowed one.
peek::GraphicsSettings Stored();
// Stores the choices (clamped, not flushed) and hands them to the renderer.
void Store(const peek::GraphicsSettings& g);
// Hands the stored choices to the renderer (scene start).
void ApplyStored();

peek::GraphicsSettings PresetSettings(Preset p);  // Low or High
Preset PresetOf(const peek::GraphicsSettings& g);
// The next preset a press of the quality button gives: Low -> High -> Low; Custom -> Low.
Preset NextPreset(Preset current);

const char* PresetName(Preset p);        // "Low", "High", "Custom"
const char* ShadowName(int quality);     // "Off", "Low", "High"
int ScalePercent(const peek::GraphicsSettings& g);

}  // namespace GraphicsChoice
