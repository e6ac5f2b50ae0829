// A menu entry that opens a demonstration scene by name.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class DemoSceneLink : public peek::Component {
public:
  std::string sceneName;  ///< a scene of the build list

  void OpenBtnClick();

  static void Describe(peek::TypeBuilder<DemoSceneLink>& t) {
    t.Field("sceneName", &DemoSceneLink::sceneName).Method("OpenBtnClick", &DemoSceneLink::OpenBtnClick);
  }
};
