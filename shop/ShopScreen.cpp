// Shop screen open and close.
#include "shop/ShopScreen.h"

#include "platform/core/SceneObject.h"

// Both handlers switch the same canvas object and do nothing while its reference is null.
void ShopScreen::ShopBtnClick() {
  if (peek::SceneObject* s = screen.Get()) s->SetActive(true);
}

void ShopScreen::BackBtnClick() {
  if (peek::SceneObject* s = screen.Get()) s->SetActive(false);
}
