// The fire hold as the orbit camera sees it. The scene's on-screen controls are it: while it is held they
// aim and peek every frame. A touch that begins on the open view holds it too, until that finger lifts, so one
// finger peeks as the fire button does; a view finger lifted while the button's own finger still holds it
// leaves that hold alone, any other lift ends it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/LiveInstance.h"

class FireButtonHold : public peek::Component {
public:
  static peek::LiveInstance<FireButtonHold> current;  ///< the loaded scene's controls, or none

  virtual bool HeldByButton() const = 0;  ///< a finger holds the fire button itself
  virtual void HoldFromView() = 0;        ///< a touch that began on the view holds the fire from now on
  virtual void Release() = 0;             ///< the hold ends
};
