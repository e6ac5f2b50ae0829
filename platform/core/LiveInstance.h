// The slot behind a singleton's static `instance`: reads and converts like a plain pointer, but holds a
// weak reference, so it reads as none once its component is gone, even when a world is torn down without
// destroy hooks (tests, shutdown) or a component is freed before its OnDestroy could clear the slot.
#pragma once

#include "platform/core/Handle.h"

namespace peek {

template <class T>
class LiveInstance {
public:
  constexpr LiveInstance() = default;
  LiveInstance(const LiveInstance&) = delete;
  LiveInstance& operator=(const LiveInstance&) = delete;

  LiveInstance& operator=(T* target) {
    ref_.Reset(target);
    return *this;
  }
  T* Get() const { return ref_.Get(); }
  operator T*() const { return ref_.Get(); }
  T* operator->() const { return ref_.Get(); }

private:
  Ref<T> ref_;
};

}  // namespace peek
