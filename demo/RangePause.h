// The pause of a demonstration scene: a pause button (and Escape) freezes the game and shows the pause panel,
// whose buttons resume or go back to the menu; Escape again resumes. While the scene's clear panel shows, the
// pause stays out of the way.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class RangePause : public peek::Component {
public:
  peek::Ref<peek::SceneObject> pausePanel;   ///< shown while paused
  peek::Ref<peek::SceneObject> pauseButton;  ///< hidden while paused
  peek::Ref<peek::SceneObject> clearPanel;   ///< while it shows, neither the button nor Escape pauses

  bool paused() const;

  void PauseBtnClick();
  void ResumeBtnClick();
  void MenuBtnClick();
  void OnUpdate() override;

  static void Describe(peek::TypeBuilder<RangePause>& t) {
    t.Field("pausePanel", &RangePause::pausePanel)
        .Field("pauseButton", &RangePause::pauseButton)
        .Field("clearPanel", &RangePause::clearPanel)
        .Method("PauseBtnClick", &RangePause::PauseBtnClick)
        .Method("ResumeBtnClick", &RangePause::ResumeBtnClick)
        .Method("MenuBtnClick", &RangePause::MenuBtnClick);
  }
};
