// The screen display of the weapon in hand, managed from the interface object "ScreenHUD": the weapon's icon,
// one image per round of the magazine (full, spent, or beyond the magazine's size) and the "mag/reserve" label.
// The parts are found under this object ("WeaponHUD/Weapon", "WeaponHUD/Data/Mag", "WeaponHUD/Data/Label")
// unless content names them.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Types.h"

namespace peek {
class Image;
class Text;
}  // namespace peek

class WeaponUIManager : public peek::Component {
public:
  peek::Color bulletColor{1.0f, 1.0f, 1.0f, 1.0f};       ///< a round still in the magazine
  peek::Color emptyBulletColor{0.0f, 0.0f, 0.0f, 1.0f};  ///< a spent round
  peek::Color noBulletColor{0.0f, 0.0f, 0.0f, 0.0f};     ///< a slot beyond the magazine's size (hidden)

  peek::Ref<peek::Image> weaponHud;            ///< "WeaponHUD/Weapon": the icon
  peek::Ref<peek::SceneObject> bulletMag;      ///< "WeaponHUD/Data/Mag": one image child per round
  peek::Ref<peek::Text> totalBulletsHud;       ///< "WeaponHUD/Data/Label"

  void OnCreate() override;
  // Reads the icons of the scene's weapons now: a swap in play then reads no file.
  void OnSceneLoaded() override;

  // Shows or hides the whole weapon display (the icon's parent).
  void Toggle(bool active);
  void UpdateWeaponHUD(const std::string& weaponSprite, int bulletsLeft, int fullMag, int extraBullets);

  static void Describe(peek::TypeBuilder<WeaponUIManager>& t);

private:
  void FindParts();
};
