// Showing and hiding the shop's message, and its texts.
#include "shop/ShopMessage.h"

#include "platform/core/Clock.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

// Shows one shop message at a time and builds the sentences for it. Show keeps the text, sets a
// deadline and opens the box; OnUpdate closes the box once the deadline is reached. A non-empty
// text_ marks a message as pending, so an idle update returns at once.
void ShopMessage::Describe(peek::TypeBuilder<ShopMessage>& t) {
  t.Field("box", &ShopMessage::box).Field("label", &ShopMessage::label).Field("seconds", &ShopMessage::seconds).RangeAbove(0);
}

void ShopMessage::Show(const std::string& text) {
  text_ = text;
  // Unscaled time keeps the message running out even when game time is slowed or stopped. A second
  // Show replaces the deadline: with 2.5 seconds, a call at 11 hides at 13.5.
  hideAt_ = peek::Time::unscaledTime() + (seconds > 0.0f ? seconds : 2.5f);
  if (peek::Text* t = label.Get()) t->text = text;
  if (peek::SceneObject* b = box.Get()) b->SetActive(true);
}

void ShopMessage::OnUpdate() {
  if (text_.empty() || peek::Time::unscaledTime() < hideAt_) return;
  text_.clear();
  if (peek::SceneObject* b = box.Get()) b->SetActive(false);
}

namespace ShopText {
std::string NotEnoughCoins(const std::string& gun, int cost, int coins) {
  return "Not enough coins: " + gun + " costs " + std::to_string(cost) + ", you have " + std::to_string(coins);
}
std::string NotEnoughGold(int upgradeCost, int gold) {
  return "Not enough gold: the upgrade costs " + std::to_string(upgradeCost) + ", you have " + std::to_string(gold);
}
std::string AtHighestLevel(const std::string& gun) { return gun + " is at its highest level"; }
std::string Bought(const std::string& gun) { return gun + " bought"; }
std::string Upgraded(const std::string& gun, int level) { return gun + " upgraded to Lv. " + std::to_string(level); }
std::string Equipped(const std::string& gun) { return gun + " equipped"; }
}  // namespace ShopText
