// Opening a course gate and lighting its hint.
#include "flow/CourseGate.h"

#include <cstdio>

#include <algorithm>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

using namespace peek;

// Runs a one-way gate from two messages and the game clock. ToggleLevel latches isOpen and stamps
// the time, CheckLevel lights the hint and stamps its own, and OnUpdate turns the stamps into the
// door's position and the hint's end. OnCreate must store the closed position first, since every
// later position is measured from it.
void CourseGate::OnCreate() {
  if (SceneObject* d = door.Get()) doorClosed_ = d->transform().localPosition();
  if (SceneObject* h = hint.Get()) h->SetActive(false);
}

void CourseGate::ToggleLevel() {
  if (isOpen) return;
  isOpen = true;
  openedAt_ = Time::time();
  char line[192];  // formatted on the stack: the gate opens in a frame of play
  std::snprintf(line, sizeof line, "gate \"%s\" opens", owner().name.c_str());
  Log::Info(line);
  // The colliders go off at once, so the way is clear before the door has finished sinking.
  if (SceneObject* d = door.Get()) d->ForEachComponentInChildren<Collider>([](Collider& c) { c.SetEnabled(false); });
}

void CourseGate::CheckLevel() {
  lastCheck_ = Time::time();
  if (SceneObject* h = hint.Get()) h->SetActive(true);
}

void CourseGate::OnUpdate() {
  if (SceneObject* h = hint.Get(); h && h->activeSelf() && Time::time() - lastCheck_ > hintHoldSeconds)
    h->SetActive(false);
  if (!isOpen) return;
  if (SceneObject* d = door.Get()) {
    // With openDepth 3 and openSeconds 0.6, 0.3 s after opening k is 0.5 and the door sits 1.5
    // lower.
    const float k = openSeconds > 0.0f ? std::clamp((Time::time() - openedAt_) / openSeconds, 0.0f, 1.0f) : 1.0f;
    d->transform().SetLocalPosition(doorClosed_ - Vec3(0.0f, openDepth * k, 0.0f));
  }
}

void CourseGate::Describe(TypeBuilder<CourseGate>& t) {
  t.Field("door", &CourseGate::door)
      .Field("hint", &CourseGate::hint)
      .Field("openDepth", &CourseGate::openDepth).Range(0, peek::kNoLimit)
      .Field("openSeconds", &CourseGate::openSeconds).RangeAbove(0)
      .Field("hintHoldSeconds", &CourseGate::hintHoldSeconds).Range(0, peek::kNoLimit)
      .Field("isOpen", &CourseGate::isOpen)
      .Method("ToggleLevel", &CourseGate::ToggleLevel)
      .Method("CheckLevel", &CourseGate::CheckLevel);
}
