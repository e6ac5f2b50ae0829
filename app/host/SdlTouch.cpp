// Finger ids and positions for the touches of a touch screen.
#include "app/host/SdlTouch.h"

#include "platform/input/InputFeed.h"

namespace peek {

int SdlTouchInput::Find(SDL_TouchID device, SDL_FingerID finger) const {
  for (std::size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i].device == device && fingers_[i].finger == finger) return static_cast<int>(i);
  return -1;
}

int SdlTouchInput::FreeId() const {
  for (int id = 1;; ++id) {
    bool taken = false;
    for (const Finger& f : fingers_) taken = taken || f.id == id;
    if (!taken) return id;
  }
}

bool SdlTouchInput::Handle(const SDL_Event& e, Vec2 drawable) {
  if (e.type != SDL_FINGERDOWN && e.type != SDL_FINGERMOTION && e.type != SDL_FINGERUP) return false;
  const SDL_TouchFingerEvent& f = e.tfinger;
  const Vec2 p(f.x * drawable.x, (1.0f - f.y) * drawable.y);
  const int i = Find(f.touchId, f.fingerId);
  if (e.type == SDL_FINGERDOWN) {
    if (i >= 0) {  // a lost lift: the finger is still ours, it only moved
      InputFeed::PointerMove(fingers_[i].id, p);
      return true;
    }
    const int id = FreeId();
    fingers_.push_back({f.touchId, f.fingerId, id});
    InputFeed::PointerDown(id, p);
    return true;
  }
  if (i < 0) return true;  // motion or lift of a finger that went down before we listened
  if (e.type == SDL_FINGERMOTION) {
    InputFeed::PointerMove(fingers_[i].id, p);
    return true;
  }
  InputFeed::PointerUp(fingers_[i].id, p);
  fingers_.erase(fingers_.begin() + i);
  return true;
}

}  // namespace peek
