// The one place the interface reads the input state: touches become pointer phases for the interface.
#include "platform/input/Input.h"
#include "platform/ui/UiService.h"

namespace peek {

void SamplePointerInput(UiService& service) {
  const int n = Input::touchCount();
  for (int i = 0; i < n; ++i) {
    const Touch t = Input::GetTouch(i);
    switch (t.phase) {
      case TouchPhase::Began: service.PointerDown(t.fingerId, t.position); break;
      case TouchPhase::Moved: service.PointerMove(t.fingerId, t.position); break;
      case TouchPhase::Stationary: break;
      case TouchPhase::Ended: service.PointerUp(t.fingerId, t.position); break;
      case TouchPhase::Canceled: service.CancelPointer(t.fingerId); break;
    }
  }
}

}  // namespace peek
