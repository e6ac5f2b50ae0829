// Start-up of the interface service and registration of the interface component types.
#include "platform/ui/UiModule.h"

#include <memory>

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModalLayer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiService.h"

namespace peek {

namespace {
// Registers the interface component types and lends the World one UiService, which InitUi creates
// or reuses and ShutdownUi detaches before destroying.
std::unique_ptr<UiService> g_service;

void RegisterTypes() {
  // Not reset by ShutdownUi, so starting again does not register the names a second time.
  static bool done = false;
  if (done) return;
  done = true;
  RegisterComponent<RectTransform>("RectTransform");
  RegisterComponent<Canvas>("Canvas");
  RegisterComponent<CanvasGroup>("CanvasGroup");
  RegisterComponent<Image>("Image");
  RegisterComponent<Text>("Text");
  RegisterComponent<Button>("Button");
  RegisterComponent<Slider>("Slider");
  RegisterComponent<ModalLayer>("ModalLayer");
}
}  // namespace

bool InitUi(const PlatformOptions&, std::string*) {
  RegisterTypes();
  if (!g_service) g_service = std::make_unique<UiService>();
  // A service kept from an earlier InitUi may still hold a press; it is forgotten here without a
  // call to OnPointerUp.
  g_service->ReleasePointer();
  World::Get().AddService(g_service.get());
  return true;
}

void ShutdownUi() {
  if (!g_service) return;
  World::Get().RemoveService(g_service.get());
  g_service.reset();
}

}  // namespace peek
