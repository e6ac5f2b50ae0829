// Scenario steps for the interface: pressing a button by object path, holding and lifting a pointer on a
// button by path (for controls that act while held), clicking at a screen position (through the pointer
// hit test), and writing a screenshot.
//   {"do": "press", "button": "Canvas/Panel/OK"}
//   {"do": "pointer_down", "button": "Canvas/Fire"}   {"do": "pointer_up", "button": "Canvas/Fire"}
//   {"do": "click", "position": [640, 360]}
//   {"do": "screenshot", "file": "out.png"}
#include "app/scenario/StepRegistry.h"
#include "platform/core/World.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/Button.h"
#include "platform/ui/Ui.h"

namespace peek::scenario {

namespace {
using nlohmann::json;

// The interactable, active button at the step's "button" path, or nullptr with a message.
Button* StepButton(const json& step, std::string* message) {
  auto it = step.find("button");
  if (it == step.end() || !it->is_string()) {
    *message = "malformed: missing string \"button\"";
    return nullptr;
  }
  const std::string path = it->get<std::string>();
  SceneObject* obj = World::Get().FindIncludingInactive(path);
  if (!obj) {
    *message = "no object \"" + path + "\"";
    return nullptr;
  }
  Button* button = obj->GetComponent<Button>();
  if (!button) {
    *message = "\"" + path + "\" has no Button";
    return nullptr;
  }
  if (!obj->activeInHierarchy()) {
    *message = "button \"" + path + "\" is inactive";
    return nullptr;
  }
  if (!button->IsInteractable()) {
    *message = "button \"" + path + "\" is not interactable";
    return nullptr;
  }
  return button;
}

bool PressStep(const json& step, StepContext&, std::string* message) {
  Button* button = StepButton(step, message);
  if (!button) return false;
  button->Press();
  return true;
}

// A finger goes down on the button and stays: its press handlers run.
bool PointerDownStep(const json& step, StepContext&, std::string* message) {
  Button* button = StepButton(step, message);
  if (!button) return false;
  if (!button->PointerDown()) {
    *message = "button \"" + button->owner().name + "\" is already held";
    return false;
  }
  return true;
}

// The finger that holds the button lifts over it: release handlers, then (if still interactable) a click.
// The button may have been hidden or made non-interactable since the press: the hold still ends.
bool PointerUpStep(const json& step, StepContext&, std::string* message) {
  auto it = step.find("button");
  if (it == step.end() || !it->is_string()) {
    *message = "malformed: missing string \"button\"";
    return false;
  }
  const std::string path = it->get<std::string>();
  SceneObject* obj = World::Get().FindIncludingInactive(path);
  Button* button = obj ? obj->GetComponent<Button>() : nullptr;
  if (!button) {
    *message = obj ? "\"" + path + "\" has no Button" : "no object \"" + path + "\"";
    return false;
  }
  if (!button->isHeld()) {
    *message = "button \"" + path + "\" is not held (no pointer_down before)";
    return false;
  }
  button->OnPointerUp(Vec2(0.0f), button->IsInteractable());
  return true;
}

bool ClickStep(const json& step, StepContext&, std::string* message) {
  auto it = step.find("position");
  if (it == step.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
    *message = "malformed: \"position\" must be [x, y] in screen pixels";
    return false;
  }
  const Vec2 pos{(*it)[0].get<float>(), (*it)[1].get<float>()};
  SceneObject* hit = Ui::HitTest(pos);
  if (!hit) {
    *message = "nothing of the interface is at [" + std::to_string(pos.x) + ", " + std::to_string(pos.y) + "]";
    return false;
  }
  Button* button = hit->GetComponentInParent<Button>();
  if (!button) {
    *message = "\"" + hit->name + "\" is hit, but it is not part of a button";
    return false;
  }
  if (!button->Press()) {
    *message = "button \"" + button->owner().name + "\" is not interactable";
    return false;
  }
  return true;
}

bool ScreenshotStep(const json& step, StepContext&, std::string* message) {
  auto it = step.find("file");
  if (it == step.end() || !it->is_string() || it->get<std::string>().empty()) {
    *message = "malformed: missing string \"file\"";
    return false;
  }
  std::string error;
  if (!SaveScreenshot(it->get<std::string>(), &error)) {
    *message = "screenshot: " + error;
    return false;
  }
  return true;
}
}  // namespace

void RegisterUiSteps() {
  RegisterStep("press", PressStep);
  RegisterStep("pointer_down", PointerDownStep);
  RegisterStep("pointer_up", PointerUpStep);
  RegisterStep("click", ClickStep);
  RegisterStep("screenshot", ScreenshotStep);
}

}  // namespace peek::scenario
