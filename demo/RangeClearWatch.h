// The end of a demonstration fight: once every state-machine enemy of the scene is dead, the clear panel
// shows (once); its buttons replay the scene or return to the first scene of the build.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class RangeClearWatch : public peek::Component {
public:
  peek::Ref<peek::SceneObject> clearPanel;  ///< shown when the last enemy falls
  bool cleared = false;

  void ReplayBtnClick();
  void MenuBtnClick();

  void OnUpdate() override;

  static void Describe(peek::TypeBuilder<RangeClearWatch>& t) {
    t.Field("clearPanel", &RangeClearWatch::clearPanel)
        .Field("cleared", &RangeClearWatch::cleared)
        .Method("ReplayBtnClick", &RangeClearWatch::ReplayBtnClick)
        .Method("MenuBtnClick", &RangeClearWatch::MenuBtnClick);
  }
};
