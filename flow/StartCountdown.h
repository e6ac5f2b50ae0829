// The start countdown of a level: three ticks and a start sound over its duration, then it switches the
// player's behaviours on and disables itself. The level start enables it; it runs on the game clock.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Types.h"
#include "platform/ui/Text.h"

class StartCountdown : public peek::Component {
public:
  peek::Ref<peek::Text> countdown;     ///< shows the whole seconds left (3, 2, 1), then nothing
  float timeToStart = 3.0f;            ///< seconds left, decreasing
  peek::ClipRef countdownTick;
  peek::ClipRef startTick;
  int currentTime = 0;                 ///< whole second last announced; timeToStart truncated on creation
  peek::Ref<peek::SceneObject> player;
  peek::Color fullAlpha{1, 1, 1, 1};
  peek::Color noAlpha{1, 1, 1, 0};

  void OnCreate() override;
  void OnUpdate() override;
  // The colour from fullAlpha toward noAlpha by the fraction of the current second that has passed.
  peek::Color UpdateColorAlpha() const;

  static void Describe(peek::TypeBuilder<StartCountdown>& t) {
    t.Field("countdown", &StartCountdown::countdown)
        .Field("timeToStart", &StartCountdown::timeToStart)
        .Field("countdownTick", &StartCountdown::countdownTick)
        .Field("startTick", &StartCountdown::startTick)
        .Field("currentTime", &StartCountdown::currentTime)
        .Field("player", &StartCountdown::player)
        .Field("fullAlpha", &StartCountdown::fullAlpha)
        .Field("noAlpha", &StartCountdown::noAlpha);
  }

private:
  void PlayAtPlayer(const peek::ClipRef& clip) const;
  void HandOver();
};
