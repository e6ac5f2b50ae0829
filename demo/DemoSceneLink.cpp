// Opens the linked demonstration scene.
#include "demo/DemoSceneLink.h"

#include "platform/core/World.h"

void DemoSceneLink::OpenBtnClick() { peek::World::Get().LoadScene(sceneName); }
