// Registers the on-screen controls component type.
#include "controls/DemoSceneManagement.h"
#include "controls/ReloadCue.h"
#include "game_types.h"

void RegisterControlsTypes() {
  peek::RegisterComponent<DemoSceneManagement>("DemoSceneManagement");
  peek::RegisterComponent<ReloadCue>("ReloadCue");
}
