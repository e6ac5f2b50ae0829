// The shop's answer to a tap, shown for a moment over the cards: what was bought, upgraded or equipped, and
// why a purchase or an upgrade did not happen ("Not enough coins ..."). Timed on the unscaled clock, since
// the menu may be entered with the game still paused.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace peek {
class Text;
}

class ShopMessage : public peek::Component {
public:
  peek::Ref<peek::SceneObject> box;  ///< shown with the message, hidden after `seconds`
  peek::Ref<peek::Text> label;
  float seconds = 2.5f;  ///< how long a message stays (> 0)

  void Show(const std::string& text);
  const std::string& current() const { return text_; }  ///< the message on screen, "" when none
  void OnUpdate() override;

  static void Describe(peek::TypeBuilder<ShopMessage>& t);

private:
  std::string text_;
  float hideAt_ = 0.0f;
};

// The texts, one per outcome of a tap.
namespace ShopText {
std::string NotEnoughCoins(const std::string& gun, int cost, int coins);
std::string NotEnoughGold(int upgradeCost, int gold);
std::string AtHighestLevel(const std::string& gun);
std::string Bought(const std::string& gun);
std::string Upgraded(const std::string& gun, int level);
std::string Equipped(const std::string& gun);
}  // namespace ShopText
