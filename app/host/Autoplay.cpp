// The autoplay bot: reads what the level flow shows and presses the buttons a user would press.
#include "app/host/Autoplay.h"

#include "combat/ThirdPersonOrbitCam.h"
#include "flow/GamePlayManager.h"
#include "movement/PointToPointCover.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"

namespace peek {

namespace {
// The interactable button named `name` under an active panel, or nullptr.
Button* PanelButton(const Ref<SceneObject>& panel, const char* name) {
  SceneObject* p = panel.Get();
  if (!p || !p->activeInHierarchy()) return nullptr;
  Transform* child = p->transform().Find(name);
  Button* b = child ? child->owner().GetComponent<Button>() : nullptr;
  return b && b->IsInteractable() ? b : nullptr;
}

Button* FireButton() {
  SceneObject* obj = World::Get().Find("Canvas/FireButton");
  Button* b = obj ? obj->GetComponent<Button>() : nullptr;
  return b && b->IsInteractable() ? b : nullptr;
}
}  // namespace

void AutoplayBot::Tick(float frameSeconds) {
  GamePlayManager* gm = GamePlayManager::instance;
  if (!gm) return;  // not the gameplay scene (the menu, a loading frame)
  struct Choice {
    const Ref<SceneObject>& panel;
    const char* button;
  } choices[] = {{gm->objective_popup, "OK"}, {gm->complete_panel, "Next"}, {gm->fail_panel, "Replay"}};
  for (const Choice& c : choices) {
    Button* b = PanelButton(c.panel, c.button);
    if (!b) continue;
    if (holding_) {
      if (Button* fire = FireButton()) fire->PointerRelease();
      holding_ = false;
    }
    panelShown_ += frameSeconds;
    if (panelShown_ >= kReadSeconds) {
      panelShown_ = 0.0f;
      Log::Info(std::string("autoplay: pressing ") + c.button);
      b->Press();
    }
    return;
  }
  panelShown_ = 0.0f;

  // At a cover point with shooting allowed: hold the trigger, let go, again.
  PointToPointCover* p2p = gm->pointToPointCover.Get();
  ThirdPersonOrbitCam* cam = gm->orbitCam.Get();
  Button* fire = FireButton();
  const bool atPoint = p2p && !p2p->isMoving && cam && cam->canshoot && fire;
  if (!atPoint) {
    if (holding_ && fire) fire->PointerRelease();
    holding_ = false;
    fireClock_ = 0.0f;
    return;
  }
  fireClock_ += frameSeconds;
  if (!holding_ && fireClock_ >= kPauseSeconds) {
    holding_ = fire->PointerDown();
    fireClock_ = 0.0f;
  } else if (holding_ && fireClock_ >= kHoldSeconds) {
    fire->PointerRelease();
    holding_ = false;
    fireClock_ = 0.0f;
  }
}

}  // namespace peek
