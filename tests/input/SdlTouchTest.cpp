// A touch screen's fingers through SDL's finger events: ids of their own beside the mouse's touch,
// positions in pixels from the bottom-left, several fingers down at once, stray events harmless.
#include "app/host/SdlTouch.h"

#include <gtest/gtest.h>

#include "tests/input/InputFixture.h"

namespace peek {
namespace {

// Passes hand-made SDL finger events to SdlTouchInput, steps a frame and reads the resulting
// touches through Input. SDL gives positions as fractions of the window counted from the top-left,
// so the window size is needed to turn them into pixels, and y has to be flipped. Width and height
// differ here so that mixing them up would show. Fingers get small ids from 1 upward, because 0
// belongs to the mouse, and keep them until they lift.
const Vec2 kSdlWindow(1000, 500);

// The position is a fraction from 0 to 1, not pixels. Events share one device unless a test names
// another, because a finger is told apart by device and number together.
SDL_Event SdlFinger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

class SdlTouch : public testing_input::InputFixture {
protected:
  // New for each test, so ids given out in one test do not carry over to the next.
  SdlTouchInput fingers;
};

TEST_F(SdlTouch, TwoFingersAndTheMouseAreThreeTouchesAtOnce) {
  InputFeed::PointerDown(0, Vec2(10, 10));  // the mouse's touch
  // x is 0.25 * 1000 = 250, and y is (1 - 0.2) * 500 = 400. For the finger below, (1 - 0.875) *
  // 500 gives 62.5.
  EXPECT_TRUE(fingers.Handle(SdlFinger(SDL_FINGERDOWN, 501, 0.25f, 0.2f), kSdlWindow));
  EXPECT_TRUE(fingers.Handle(SdlFinger(SDL_FINGERDOWN, 502, 0.75f, 0.875f), kSdlWindow));
  Frame();
  ASSERT_EQ(Input::touchCount(), 3);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).position, Vec2(250, 400)) << "y counts up from the bottom";
  EXPECT_EQ(Input::GetTouch(2).fingerId, 2);
  EXPECT_EQ(Input::GetTouch(2).position, Vec2(750, 62.5f));

  // One finger drags while the other holds still.
  fingers.Handle(SdlFinger(SDL_FINGERMOTION, 502, 0.8125f, 0.875f), kSdlWindow);
  Frame();
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(2).phase, TouchPhase::Moved);
  // The finger went from 0.75 to 0.8125 of the width, and 0.0625 * 1000 is 62.5.
  EXPECT_EQ(Input::GetTouch(2).deltaPosition, Vec2(62.5f, 0));

  fingers.Handle(SdlFinger(SDL_FINGERUP, 501, 0.25f, 0.2f), kSdlWindow);
  Frame();
  // The lifted finger stays in the touch list for this frame as ended, but the count of fingers
  // down has already dropped.
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
  EXPECT_EQ(fingers.fingersDown(), 1);
}

// Fingers 11 and 12 get the ids 1 and 2. Once 11 has lifted, id 1 is free and goes to the next
// finger that comes down.
TEST_F(SdlTouch, AFreedIdIsGivenToTheNextFinger) {
  fingers.Handle(SdlFinger(SDL_FINGERDOWN, 11, 0.1f, 0.1f), kSdlWindow);
  fingers.Handle(SdlFinger(SDL_FINGERDOWN, 12, 0.2f, 0.1f), kSdlWindow);
  fingers.Handle(SdlFinger(SDL_FINGERUP, 11, 0.1f, 0.1f), kSdlWindow);
  // Gives the lifted touch time to leave the list before its id is used again.
  Frame(3);
  // Same SDL finger number on another device is another finger.
  fingers.Handle(SdlFinger(SDL_FINGERDOWN, 12, 0.3f, 0.3f, /*device=*/8), kSdlWindow);
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  // The list is in order of arrival and not of id, so the older finger with id 2 comes first.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
}

// The return value says whether the event was a finger event, not whether it had an effect. Stray
// finger events are therefore taken and ignored, while a key event is left for others to handle.
TEST_F(SdlTouch, StrayAndForeignEventsChangeNothing) {
  struct Case {
    const char* what;
    SDL_Event event;
    bool handled;
  } cases[] = {
      {"motion of a finger never down", SdlFinger(SDL_FINGERMOTION, 3, 0.5f, 0.5f), true},
      {"lift of a finger never down", SdlFinger(SDL_FINGERUP, 3, 0.5f, 0.5f), true},
      {"a key event", [] {
         SDL_Event e{};
         e.type = SDL_KEYDOWN;
         return e;
       }(),
       false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fingers.Handle(c.event, kSdlWindow), c.handled) << c.what;
    Frame();
    EXPECT_EQ(Input::touchCount(), 0) << c.what;
  }
}

// The finger keeps its one touch and moves from 0.5 to 0.6 of the width, so no second touch may
// appear.
TEST_F(SdlTouch, ASecondDownOfAFingerStillDownIsAMove) {
  fingers.Handle(SdlFinger(SDL_FINGERDOWN, 4, 0.5f, 0.5f), kSdlWindow);
  Frame();
  fingers.Handle(SdlFinger(SDL_FINGERDOWN, 4, 0.6f, 0.5f), kSdlWindow);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // Forgets the held finger without waiting for a lift event.
  fingers.Reset();
  EXPECT_EQ(fingers.fingersDown(), 0);
}

}  // namespace
}  // namespace peek
