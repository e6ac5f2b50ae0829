// Registers the demo player's component types.
#include "demo/DemoCameraFollow.h"
#include "demo/DemoSceneLink.h"
#include "demo/DemoTouchControls.h"
#include "demo/PlayerMovement.h"
#include "demo/PlayerShooting.h"
#include "demo/RangePause.h"
#include "demo/RangeClearWatch.h"
#include "demo/SimplePlayerHealth.h"
#include "game_types.h"

// Ties each demo component class to a registered name, here the same as the class name. The name
// is a separate string, so renaming a class does not change what it is registered under.
void RegisterDemoTypes() {
  peek::RegisterComponent<PlayerMovement>("PlayerMovement");
  peek::RegisterComponent<PlayerShooting>("PlayerShooting");
  peek::RegisterComponent<SimplePlayerHealth>("SimplePlayerHealth");
  peek::RegisterComponent<RangeClearWatch>("RangeClearWatch");
  peek::RegisterComponent<DemoSceneLink>("DemoSceneLink");
  peek::RegisterComponent<DemoCameraFollow>("DemoCameraFollow");
  peek::RegisterComponent<RangePause>("RangePause");
  peek::RegisterComponent<DemoTouchControls>("DemoTouchControls");
}
