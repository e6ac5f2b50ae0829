// Registers the time trial's component types: the trial, its course triggers and gates, and the ghost.
#include "flow/CourseGate.h"
#include "flow/DemoSceneButtons.h"
#include "flow/GhostPlayer.h"
#include "flow/GhostRecorder.h"
#include "flow/LevelTrigger.h"
#include "flow/SabloTimeTrial.h"
#include "game_types.h"

void RegisterTimeTrialTypes() {
  peek::RegisterComponent<SabloTimeTrial>("SabloTimeTrial");
  peek::RegisterComponent<LevelTrigger>("LevelTrigger");
  peek::RegisterComponent<CourseGate>("CourseGate");
  peek::RegisterComponent<DemoSceneButtons>("DemoSceneButtons");
  peek::RegisterComponent<GhostRecorder>("GhostRecorder");
  peek::RegisterComponent<GhostPlayer>("GhostPlayer");
}
