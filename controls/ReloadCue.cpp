// Showing the reload cue while the reload bool is set.
#include "controls/ReloadCue.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/Clock.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"

using namespace peek;

// Polls the soldier's "Reload" bool on each update, shows or hides the cue to match, and fills the
// bar from the time since the bool was first seen set.
bool ReloadCue::showing() const {
  SceneObject* c = cue.Get();
  return c && c->activeSelf();
}

void ReloadCue::OnUpdate() {
  Animator* anim = soldier.Get();
  const bool reloading = anim && anim->owner().activeInHierarchy() && anim->GetBool("Reload");
  if (reloading && started_ < 0.0f) started_ = Time::time();
  if (!reloading) started_ = -1.0f;
  if (SceneObject* c = cue.Get(); c && c->activeSelf() != reloading) c->SetActive(reloading);
  // The 0.05 floor keeps the divisor above zero; 0.75 s into a 1.5 s reload fills half.
  if (Image* b = bar.Get(); b && reloading)
    b->SetFillAmount(std::clamp((Time::time() - started_) / std::max(expectedSeconds, 0.05f), 0.0f, 1.0f));
}
