// The aiming-sensitivity slider of the settings panel. It shows and stores ten times the orbit camera's
// aiming speed ("aimingSpeed"), and sets both aiming speeds when moved. In a scene without an orbit
// camera (the menu) it works on the stored value alone; the camera picks it up when its scene starts.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Slider.h"

class ThirdPersonOrbitCam;

class SliderHandler : public peek::Component {
public:
  peek::Ref<peek::Slider> slider;      ///< the slider on this object, fetched on first activation
  peek::Ref<ThirdPersonOrbitCam> cam;  ///< the orbit camera on the scene's main camera, if any

  void OnStart() override;
  void ValueChangeCheck();

  // A float as the value text shows it: "60", "2.5".
  static std::string FormatValue(float v);

  static void Describe(peek::TypeBuilder<SliderHandler>& t);

private:
  void ShowValue(float v);
};
