// Touch phases across frames from fed pointer events.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "tests/input/InputFixture.h"

namespace peek {
namespace {

// Feeds pointer events between frames and checks which phase each finger shows after every sample.
// A touch goes from began through moved or stationary to ended or canceled, stays listed for the
// frame of that last phase, and is gone in the next. Events only queue up until Frame runs, so the
// order of feeding and stepping decides what a test sees.
class InputTouches : public testing_input::InputFixture {};

TEST_F(InputTouches, PhasesFollowTheFingerFrameByFrame) {
  InputFeed::PointerDown(0, Vec2(100, 200));
  EXPECT_EQ(Input::touchCount(), 0);  // nothing is visible before the next sample
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(100, 200));
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0, 0));

  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

  InputFeed::PointerMove(0, Vec2(110, 195));
  InputFeed::PointerMove(0, Vec2(130, 190));  // moves between samples add up
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // Measured from the last sampled position and not from the last event: (130, 190) - (100, 200) =
  // (30, -10).
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(30, -10));
  EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaTime, kFrame);

  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0, 0));

  InputFeed::PointerUp(0, Vec2(135, 190));
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // The lift carries its own position, which replaces the last moved one of (130, 190).
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(135, 190));

  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

// The frame after the start must report a move and not skip it: (140, 180) - (100, 200) = (40,
// -20).
TEST_F(InputTouches, AMoveInTheFrameAfterTheTouchBeganCounts) {
  InputFeed::PointerDown(0, Vec2(100, 200));
  Frame();
  InputFeed::PointerMove(0, Vec2(140, 180));
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(40, -20));
}

// The lift is held back for one frame, so code that waits for a touch to begin does not miss a
// fast tap.
TEST_F(InputTouches, QuickTapBetweenTwoFramesIsSeenOverTwoFrames) {
  InputFeed::PointerDown(0, Vec2(5, 5));
  InputFeed::PointerUp(0, Vec2(5, 5));
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

// Ids 3 and 7 show that a finger's id is not its index. The canceled finger keeps index 0 for one
// more frame, and when it goes, finger 7 moves down from index 1 to 0.
TEST_F(InputTouches, FingersKeepTheirIdsAndOrder) {
  InputFeed::PointerDown(3, Vec2(1, 1));
  Frame();
  InputFeed::PointerDown(7, Vec2(2, 2));
  InputFeed::PointerCancel(3);
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 7);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

// The stray events must log nothing, so the one error counted at the end comes from the read out
// of range.
TEST_F(InputTouches, StrayEventsAreHarmless) {
  LogCapture cap;
  InputFeed::PointerUp(4, Vec2(0, 0));   // never went down
  InputFeed::PointerMove(4, Vec2(1, 1));
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  const Touch t = Input::GetTouch(0);  // out of range: a default touch and one error line
  EXPECT_EQ(t.fingerId, 0);
  EXPECT_EQ(cap.CountLevel(LogLevel::Error), 1);
}

// Both the finger already down and the queued move are dropped, and no ended phase is reported for
// the finger.
TEST_F(InputTouches, ClearAllDropsFingersAndPendingEvents) {
  InputFeed::PointerDown(0, Vec2(1, 1));
  Frame();
  InputFeed::PointerMove(0, Vec2(9, 9));
  InputFeed::ClearAll();
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
}  // namespace peek
