// Timed routines as C++20 coroutines. A routine is started by a component and suspends with
//   co_await WaitSeconds{1.5f};   // game-clock seconds (held back at time scale 0)
//   co_await NextFrame{};         // until the next frame
// It resumes on the main loop after the frame's scheduled calls, and ends with its object.
#pragma once

#include "platform/core/Coroutine.h"
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace peek {

struct WaitSeconds {
  float seconds = 0.0f;  ///< game-clock seconds, >= 0
};
struct WaitRealSeconds {
  float seconds = 0.0f;  ///< unscaled seconds, >= 0
};
struct NextFrame {};

enum class RoutineWait : std::uint8_t { None, Frame, GameSeconds, RealSeconds };

class Routine {
public:
  struct promise_type {
    RoutineWait wait = RoutineWait::None;
    float seconds = 0.0f;

    // Frames come from a pool of recycled blocks (see Routines.cpp): starting a routine in play allocates
    // nothing once the pool holds a block of its size.
    static void* operator new(std::size_t bytes);
    static void operator delete(void* frame, std::size_t bytes) noexcept;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    std::suspend_always await_transform(WaitSeconds w) {
      wait = RoutineWait::GameSeconds;
      seconds = w.seconds;
      return {};
    }
    std::suspend_always await_transform(WaitRealSeconds w) {
      wait = RoutineWait::RealSeconds;
      seconds = w.seconds;
      return {};
    }
    std::suspend_always await_transform(NextFrame) {
      wait = RoutineWait::Frame;
      return {};
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle Release() { return std::exchange(handle_, {}); }
  bool Valid() const { return static_cast<bool>(handle_); }

private:
  Handle handle_{};
};

// Fills the frame pool with blocks for the routines a level starts, so play does not allocate them.
void PrewarmRoutineFrames();

// Identifies a running routine; 0 is none.
using RoutineId = std::uint64_t;

}  // namespace peek
