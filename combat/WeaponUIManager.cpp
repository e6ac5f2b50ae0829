// The weapon display: finds its parts under its own object and redraws them from the weapon's numbers.
#include "combat/WeaponUIManager.h"

#include <charconv>

#include "combat/InteractiveWeapon.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Pictures.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// Parts given in content are kept; the others are looked up under this object.
void WeaponUIManager::FindParts() {
  // Each lookup runs only while its reference is empty, so calling this again never replaces a
  // part that is already set.
  peek::Transform& self = transform();
  if (!weaponHud)
    if (peek::Transform* t = self.Find("WeaponHUD/Weapon")) weaponHud = t->owner().GetComponent<peek::Image>();
  if (!bulletMag)
    if (peek::Transform* t = self.Find("WeaponHUD/Data/Mag")) bulletMag = &t->owner();
  if (!totalBulletsHud)
    if (peek::Transform* t = self.Find("WeaponHUD/Data/Label")) totalBulletsHud = t->owner().GetComponent<peek::Text>();
  // A missing part is only reported: the methods below test each reference before use, so the rest
  // of the display still works.
  if (!weaponHud || !bulletMag || !totalBulletsHud)
    peek::Log::Error("ScreenHUD \"" + owner().name +
                     "\" lacks WeaponHUD/Weapon (image), WeaponHUD/Data/Mag or WeaponHUD/Data/Label (text)");
}

void WeaponUIManager::OnCreate() {
  // Overwrites whatever content gave for this field, so slots beyond the magazine are always fully
  // transparent.
  noBulletColor = peek::Color{0.0f, 0.0f, 0.0f, 0.0f};
  // Must come before Toggle, which reaches the display through weaponHud and does nothing while
  // that is empty.
  FindParts();
  Toggle(false);
}

void WeaponUIManager::OnSceneLoaded() {
  peek::World::Get().ForEachComponent<InteractiveWeapon>(
      [](InteractiveWeapon& weapon) { peek::Pictures::Find(weapon.sprite); }, true);
}

void WeaponUIManager::Toggle(bool active) {
  peek::Image* icon = weaponHud.Get();
  if (!icon) return;
  if (peek::Transform* display = icon->transform().parent()) display->owner().SetActive(active);
}

void WeaponUIManager::UpdateWeaponHUD(const std::string& weaponSprite, int bulletsLeft, int fullMag,
                                      int extraBullets) {
  // An empty name keeps the present icon, and an unchanged one skips the reassignment.
  if (peek::Image* icon = weaponHud.Get(); icon && !weaponSprite.empty() && weaponSprite != icon->sprite) {
    icon->sprite = weaponSprite;
    icon->type = peek::ImageType::Filled;
    icon->fillMethod = peek::FillMethod::Horizontal;
  }
  if (peek::SceneObject* magObj = bulletMag.Get()) {
    // Counts every child, so one without an image still takes up a slot. With bulletsLeft 3,
    // fullMag 5 and eight children, slots 0-2 are full, 3-4 spent and 5-7 hidden.
    int i = 0;
    for (peek::Transform* child : magObj->transform().children()) {
      if (peek::Image* round = child->owner().GetComponent<peek::Image>())
        round->color = i < bulletsLeft ? bulletColor : (i < fullMag ? emptyBulletColor : noBulletColor);
      ++i;
    }
  }
  if (peek::Text* label = totalBulletsHud.Get()) {
    // Formatted on the stack: the label changes with every shot.
    char buffer[32];
    // An int takes at most 11 characters, sign included, so a limit of 12 always leaves room for
    // the slash and the second number: 11 + 1 + 11 = 23 of 32.
    char* end = std::to_chars(buffer, buffer + 12, bulletsLeft).ptr;
    *end++ = '/';
    // to_chars writes no terminator, so the text is taken by its end pointer; 7 and 90 give
    // "7/90".
    end = std::to_chars(end, buffer + sizeof buffer, extraBullets).ptr;
    label->text.assign(buffer, end);
  }
}

void WeaponUIManager::Describe(peek::TypeBuilder<WeaponUIManager>& t) {
  t.Field("bulletColor", &WeaponUIManager::bulletColor)
      .Field("emptyBulletColor", &WeaponUIManager::emptyBulletColor)
      .Field("noBulletColor", &WeaponUIManager::noBulletColor)
      .Field("weaponHud", &WeaponUIManager::weaponHud)
      .Field("bulletMag", &WeaponUIManager::bulletMag)
      .Field("totalBulletsHud", &WeaponUIManager::totalBulletsHud);
}
