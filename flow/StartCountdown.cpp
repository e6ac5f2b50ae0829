// Countdown ticks and the hand-over to the player's behaviours.
#include "flow/StartCountdown.h"

#include <string>

#include "platform/ui/Text.h"

#include "platform/audio/Audio.h"
#include "platform/core/World.h"
#include "platform/math/Scalar.h"
#include "soldier/BasicBehaviour.h"
#include "soldier/GenericBehaviour.h"

using namespace peek;

// Runs timeToStart down by the frame time, playing a sound as whole seconds pass, and at zero
// enables the player's behaviours and then disables itself, which ends the updates.
void StartCountdown::OnCreate() { currentTime = static_cast<int>(timeToStart); }

void StartCountdown::PlayAtPlayer(const ClipRef& clip) const {
  Vec3 at = player ? player->transform().position() : transform().position();
  Audio::PlayClipAtPoint(clip, at, 1.0f);
}

void StartCountdown::OnUpdate() {
  if (timeToStart == static_cast<float>(currentTime)) PlayAtPlayer(countdownTick);
  timeToStart -= Time::deltaTime();
  // From 3 seconds, falling to 1.98 passes 3 - 1, so currentTime becomes 2 and a tick plays;
  // falling below 0 plays the start sound instead.
  if (timeToStart < static_cast<float>(currentTime - 1)) {
    --currentTime;
    PlayAtPlayer(timeToStart > 0.0f ? countdownTick : startTick);
  }
  if (Text* t = countdown.Get()) t->text = timeToStart > 0.0f && currentTime > 0 ? std::to_string(currentTime) : "";
  if (timeToStart <= 0.0f) HandOver();
}

void StartCountdown::HandOver() {
  if (SceneObject* p = player.Get()) {
    p->ForEachComponentInChildren<GenericBehaviour>([](GenericBehaviour& b) { b.SetEnabled(true); });
    if (BasicBehaviour* manager = p->GetComponent<BasicBehaviour>()) manager->SetEnabled(true);
  }
  SetEnabled(false);
}

Color StartCountdown::UpdateColorAlpha() const {
  // With currentTime 3 and 2.25 seconds left, the blend is 0.75 of the way to noAlpha.
  return LerpColor(fullAlpha, noAlpha, Clamp01(static_cast<float>(currentTime) - timeToStart));
}
