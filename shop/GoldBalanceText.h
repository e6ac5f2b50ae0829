// Shows the stored gold balance on a text element of the shop, so that a player can tell when an upgrade is
// affordable. Read from the store every frame: whatever changes the balance, the line follows.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Text.h"

class GoldBalanceText : public peek::Component {
public:
  peek::Ref<peek::Text> label;

  void OnStart() override { Refresh(); }
  void OnUpdate() override { Refresh(); }
  void Refresh();

  static void Describe(peek::TypeBuilder<GoldBalanceText>& t) { t.Field("label", &GoldBalanceText::label); }

private:
  int shown_ = 0;
};
