// Scene changes of the demonstration scenes' buttons.
#include "flow/DemoSceneButtons.h"

#include "platform/core/Clock.h"
#include "platform/core/World.h"

using namespace peek;

// Both buttons put the time scale back to 1 before loading, so a scene opened from a pause does
// not start frozen.
void DemoSceneButtons::ReplayBtnClick() {
  Time::SetTimeScale(1.0f);
  World::Get().LoadScene(World::Get().activeSceneName());
}

void DemoSceneButtons::MainMenuBtnClick() {
  Time::SetTimeScale(1.0f);
  World::Get().LoadScene("menu");
}
