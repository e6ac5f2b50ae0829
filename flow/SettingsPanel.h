// The settings panel of the menu and the pause panel: aiming sensitivity (its own SliderHandler), aim-assist
// strength, hold or toggle peeking, the left-handed layout, the master volume and the graphics (a Low / High
// preset, shadow quality, render scale, effects). Every change is stored at once and read by the components it
// concerns (the graphics are handed to the renderer at once); closing the panel writes the store to disk.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace peek {
class Slider;
class Text;
}  // namespace peek

class SettingsPanel : public peek::Component {
public:
  peek::Ref<peek::SceneObject> panel;     ///< shown by OpenSettingsBtn, hidden by CloseSettingsBtn
  peek::Ref<peek::Text> aimAssistText;    ///< label of the aim-assist button
  peek::Ref<peek::Text> peekModeText;     ///< label of the peek-mode button
  peek::Ref<peek::Text> leftHandedText;   ///< label of the left-handed button
  peek::Ref<peek::Slider> volumeSlider;   ///< 0..1
  peek::Ref<peek::Text> volumeText;       ///< the volume in percent
  peek::Ref<peek::Text> qualityText;      ///< label of the graphics preset button
  peek::Ref<peek::Text> shadowText;       ///< label of the shadow quality button
  peek::Ref<peek::Slider> renderScaleSlider;  ///< 50..100 (percent)
  peek::Ref<peek::Text> renderScaleText;  ///< the render scale in percent
  peek::Ref<peek::Text> effectsText;      ///< label of the effects button

  void OnCreate() override;
  void OnStart() override;
  // The sliders' listeners and the labels' room are made at scene load, not in the first frame.
  void OnSceneLoaded() override;

  void OpenSettingsBtn();
  void CloseSettingsBtn();
  void AimAssistBtn();   ///< Off, Low, Default, High, Off, ...
  void PeekModeBtn();    ///< Hold <-> Toggle
  void LeftHandedBtn();  ///< Off <-> On
  void GraphicsQualityBtn();  ///< Low <-> High (a custom mix goes to Low)
  void ShadowQualityBtn();    ///< Off, Low, High, Off, ...
  void EffectsBtn();          ///< On <-> Off

  static void Describe(peek::TypeBuilder<SettingsPanel>& t);

private:
  void Refresh();
  void ListenToSliders();  // once
  bool listening_ = false;
};
