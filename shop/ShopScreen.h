// Opens the gun shop over the menu and closes it again: the menu's Shop button and the shop's Back button.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class ShopScreen : public peek::Component {
public:
  peek::Ref<peek::SceneObject> screen;  ///< the shop's canvas, inactive until first opened

  void ShopBtnClick();
  void BackBtnClick();

  static void Describe(peek::TypeBuilder<ShopScreen>& t) {
    t.Field("screen", &ShopScreen::screen)
        .Method("ShopBtnClick", &ShopScreen::ShopBtnClick)
        .Method("BackBtnClick", &ShopScreen::BackBtnClick);
  }
};
