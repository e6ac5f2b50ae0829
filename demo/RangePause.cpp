// Pausing, resuming and leaving a demonstration scene.
#include "demo/RangePause.h"

#include "platform/core/Clock.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

using namespace peek;

// No separate flag is kept: the panel's own active switch is the pause state that OnUpdate reads
// to choose between pausing and resuming.
bool RangePause::paused() const {
  SceneObject* p = pausePanel.Get();
  return p && p->activeSelf();
}

void RangePause::PauseBtnClick() {
  // Tested before time is frozen, so a refused pause changes nothing. The panel counts as showing
  // only when its parents are active too.
  if (SceneObject* c = clearPanel.Get(); c && c->activeInHierarchy()) return;
  Time::SetTimeScale(0.0f);
  if (SceneObject* p = pausePanel.Get()) p->SetActive(true);
  if (SceneObject* b = pauseButton.Get()) b->SetActive(false);
}

void RangePause::ResumeBtnClick() {
  Time::SetTimeScale(1.0f);
  if (SceneObject* p = pausePanel.Get()) p->SetActive(false);
  if (SceneObject* b = pauseButton.Get()) b->SetActive(true);
}

void RangePause::MenuBtnClick() {
  // Loading a scene is not relied on to restore the time scale.
  Time::SetTimeScale(1.0f);  // the menu's fades and ads run on game time
  World::Get().LoadScene("menu");
}

void RangePause::OnUpdate() {
  if (!Input::GetKeyDown("escape")) return;
  if (paused())
    ResumeBtnClick();
  else
    PauseBtnClick();
}
