// Sensitivity slider: first activation shows the current value, changes apply and store it.
#include "flow/SliderHandler.h"

#include "combat/ThirdPersonOrbitCam.h"
#include "progress/GameSettings.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/NumberText.h"
#include "platform/ui/Text.h"

using namespace peek;

namespace {
// Links the sensitivity slider to the orbit camera's aiming speeds and to the stored preference.
// OnStart finds the camera and slider, shows the current value and only then subscribes; from
// there each change runs through ValueChangeCheck, which updates the camera if there is one,
// stores the value and rewrites the text.
constexpr const char* kKey = "aimingSpeed";
constexpr float kDisplayScale = 10.0f;  // the slider shows and stores ten times the aiming speed
}  // namespace

void SliderHandler::Describe(TypeBuilder<SliderHandler>& t) {
  t.Field("slider", &SliderHandler::slider)
      .Field("cam", &SliderHandler::cam)
      .Method("ValueChangeCheck", &SliderHandler::ValueChangeCheck);
}

std::string SliderHandler::FormatValue(float v) {
  return NumberText(v);
}

void SliderHandler::OnStart() {
  // References that are already set win; the lookups only fill empty ones.
  if (!cam)
    if (SceneObject* main = World::Get().FindWithTag("MainCamera")) cam = main->GetComponent<ThirdPersonOrbitCam>();
  if (!slider) slider = GetComponent<Slider>();
  Slider* s = slider.Get();
  if (!s) {
    Log::Error("SliderHandler on \"" + owner().name + "\": no slider");
    return;
  }
  float v;
  if (ThirdPersonOrbitCam* c = cam.Get()) {
    v = c->horizontalAimingSpeed * kDisplayScale;
  } else {
    // A temporary camera supplies the default speed, so the fallback follows the class's own
    // default.
    const float fallback = ThirdPersonOrbitCam().horizontalAimingSpeed * kDisplayScale;
    v = GameSettings::AimingSpeed(fallback);
  }
  ShowValue(v);
  s->SetValue(v);
  // Subscribed after the initial set, so showing the value stores nothing.
  Ref<SliderHandler> self(this);
  s->onValueChanged.AddListener([self](float) {
    if (SliderHandler* h = self.Get()) h->ValueChangeCheck();
  });
}

void SliderHandler::ValueChangeCheck() {
  Slider* s = slider.Get();
  if (!s) return;
  const float v = s->value();
  if (ThirdPersonOrbitCam* c = cam.Get()) {
    // The slider value is scaled down for the camera but stored as it is: 60 sets both speeds to 6
    // and saves 60.
    c->horizontalAimingSpeed = v / kDisplayScale;
    c->verticalAimingSpeed = v / kDisplayScale;
  }
  PreferenceStore::Main().SetFloat(kKey, v);
  ShowValue(v);
}

void SliderHandler::ShowValue(float v) {
  // The number goes to a child named "value"; without that child or its Text, nothing is shown.
  Transform* child = owner().transform().Find("value");
  Text* text = child ? child->owner().GetComponent<Text>() : nullptr;
  if (text) text->text = FormatValue(v);
}
