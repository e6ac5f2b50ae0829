// The on-screen fire button's hold as the orbit camera sees it: a view finger lifted while another finger
// holds the button leaves that hold alone, any other lift ends it. The scene's on-screen controls are it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/LiveInstance.h"

class FireButtonHold : public peek::Component {
public:
  static peek::LiveInstance<FireButtonHold> current;  ///< the loaded scene's controls, or none

  virtual bool Held() const = 0;  ///< a finger holds the fire button
  virtual void Release() = 0;     ///< the hold ends
};
