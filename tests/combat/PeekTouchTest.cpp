// Peeking with one finger: at every left and right cover point of every level of the main scene, a touch
// that begins on the open view and stays down must bring the soldier out past his cover, aiming, with the
// view past the cover, within a short time, and keep him there while the finger stays down. That holds for
// the first touch at a point and for a touch that comes soon after the last one lifted: the view still easing
// back, the release's camera reset still pending, or a quick tap's aiming still on its way. Everything the
// player does goes through input: the finger goes down on the view, drags it toward an enemy, and lifts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "combat/AimBehaviour.h"
#include "platform/anim/Animator.h"
#include "platform/core/Clock.h"
#include "platform/input/InputFeed.h"
#include "platform/math/Scalar.h"
#include "platform/ui/Ui.h"
#include "soldier/BasicBehaviour.h"
#include "tests/combat/CoverRouteFixture.h"

namespace peek {
namespace {

using cover_route::AimPointOf;
using cover_route::PointAt;

constexpr int kViewFinger = 0;
// Seconds from the finger going down to the aimed peek: the step out, the aiming and the camera's easing.
constexpr float kPeekWithin = 1.0f;
// Seconds the peek must then last, unbroken, while the finger stays down.
constexpr float kPeekKeeps = 0.6f;
constexpr float kMaxDragPerFrame = 40.0f;  // pixels: a thumb's quick turn

// How the touch under test follows the one before it at the same point.
struct TouchCase {
  const char* name;
  float heldBefore;  // seconds the previous touch stayed down; 0: no previous touch at this point
  float liftedFor;   // seconds between that touch lifting and this one going down
};

const TouchCase kTouchCases[] = {
    {"the first touch at the point", 0.0f, 0.0f},
    {"0.1 s after a peek lifted", 1.5f, 0.1f},
    {"0.2 s after a peek lifted", 1.5f, 0.2f},
    {"0.3 s after a peek lifted", 1.5f, 0.3f},
    {"0.45 s after a peek lifted (the camera reset still pending)", 1.5f, 0.45f},
    {"0.6 s after a peek lifted (the camera easing back)", 1.5f, 0.6f},
    {"0.2 s after a 0.15 s tap", 0.15f, 0.2f},
    {"0.1 s after a 0.05 s tap (its aiming still on its way)", 0.05f, 0.1f},
    {"1.5 s after a peek lifted", 1.5f, 1.5f},
};

// Yaw (about +y from +z) and pitch (up positive) of a direction, degrees.
Vec2 YawPitchOf(const Vec3& d) {
  constexpr float kDeg = 57.29578f;
  return {std::atan2(d.x, d.z) * kDeg, std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kDeg};
}

// What one frame of the held touch shows.
struct PeekFrame {
  bool aiming = false;      // aiming is on and the animation has it
  std::string state;        // the soldier's animation state
  bool steppedOut = false;  // in the peek of the point's side
  std::string rayMeets;     // what of the soldier or his cover the centre ray meets on its way to the enemy
  float h = 0.0f;           // the animation's peek side
  bool Peeked() const { return aiming && steppedOut && rayMeets.empty(); }
  std::string Describe() const {
    char line[200];
    std::snprintf(line, sizeof line, "aiming %d, state %s, H %.3f, centre ray meets %s", aiming ? 1 : 0,
                  state.c_str(), h, rayMeets.empty() ? "nothing" : rayMeets.c_str());
    return line;
  }
};

// Seconds per frame: the headless default, and a fast display's window.
class PeekTouchTest : public cover_route::CoverRouteFixture<::testing::TestWithParam<float>> {
protected:
  void SetUp() override {
    CoverRouteFixture::SetUp();
    frame = GetParam();
  }
  void TearDown() override {
    InputFeed::ClearAll();
    CoverRouteFixture::TearDown();
  }

  // A spot of the open view, left of the crosshair, that no control covers.
  Vec2 FreeSpot() const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    for (Vec2 f : {Vec2{0.42f, 0.5f}, Vec2{0.35f, 0.6f}, Vec2{0.5f, 0.4f}}) {
      const Vec2 p{f.x * w, f.y * h};
      if (!Ui::HitTest(p)) return p;
    }
    ADD_FAILURE() << "no free spot on the view";
    return {0.42f * w, 0.5f * h};
  }

  void Down() {
    finger_ = FreeSpot();
    InputFeed::PointerDown(kViewFinger, finger_);
  }
  void Lift() { InputFeed::PointerUp(kViewFinger, finger_); }

  // One frame of the held finger: it drags the view toward `target` as a thumb would.
  void DragToward(const ThirdPersonOrbitCam& orbit, const Vec3& target) {
    const Camera* camera = Camera::main();
    const Vec2 want = YawPitchOf(target - camera->transform().position());
    const Vec2 have = YawPitchOf(camera->transform().forward());
    // A drag of d pixels turns the orbit camera by 0.1 x d x its aiming speed.
    Vec2 drag{DeltaAngle(have.x, want.x) / (0.1f * orbit.horizontalAimingSpeed),
              (want.y - have.y) / (0.1f * orbit.verticalAimingSpeed)};
    drag = glm::clamp(drag, Vec2{-kMaxDragPerFrame}, Vec2{kMaxDragPerFrame});
    if (std::fabs(drag.x) >= 0.5f || std::fabs(drag.y) >= 0.5f) {
      finger_ += drag;
      InputFeed::PointerMove(kViewFinger, finger_);
    }
    World::Get().Step(frame);
  }

  PeekFrame Look(const PointAt& at, const Vec3& target) const {
    PeekFrame f;
    const AimBehaviour* aim = at.player->GetComponent<AimBehaviour>();
    const Animator* anim = at.player->GetComponent<Animator>();
    f.aiming = aim && aim->aim && at.shoot->isAiming;
    f.state = anim ? anim->GetCurrentStateInfo(0).name() : "";
    const bool left = at.point.find("left") != std::string::npos;
    f.steppedOut = f.state == (left ? "PeekOutLeft" : "PeekOutRight");
    f.rayMeets = cover_route::CentreRayMeets(*at.player, at.OwnCover(), target);
    f.h = anim ? anim->GetFloat("H") : 0.0f;
    return f;
  }

  // Holds the finger down from now on; true when the aimed peek comes within kPeekWithin and lasts kPeekKeeps.
  // The finger stays down afterwards.
  void TouchAndExpectPeek(const PointAt& at, const TouchCase& c) {
    const Enemy* enemy = at.enemies.empty() ? nullptr : at.enemies.front();
    ASSERT_NE(enemy, nullptr) << at.Where() << ": no enemy to aim at";
    Down();
    PeekFrame last;
    float since = -1.0f;  // seconds the peek has lasted, -1 before it came
    float t = 0.0f;
    for (; t < kPeekWithin + kPeekKeeps; t += frame) {
      DragToward(*at.orbit, AimPointOf(*enemy));
      last = Look(at, AimPointOf(*enemy));
      if (!last.Peeked()) {
        // Once out, the peek must not break while the finger stays down.
        EXPECT_LT(since, 0.0f) << at.Where() << ", " << c.name << ": the peek broke after " << since << " s: "
                               << last.Describe();
        if (since >= 0.0f) return;
        if (t > kPeekWithin) break;
        continue;
      }
      if (since < 0.0f) since = 0.0f;
      else since += frame;
      if (since >= kPeekKeeps) return;
    }
    ADD_FAILURE() << at.Where() << ", " << c.name << ": no aimed peek " << kPeekWithin
                  << " s after the finger went down on the view: " << last.Describe();
  }

  Vec2 finger_{0.0f};
};

TEST_P(PeekTouchTest, OneFingerOnTheViewPeeksAtEveryLeftAndRightPoint) {
  const int levels = LevelCount("Sablo 1");
  ASSERT_GT(levels, 0);
  int pointsTried = 0;
  for (int level = 0; level < levels; ++level) {
    WalkRoute("Sablo 1", level, [&](PointAt& at) {
      if (at.point.find("left") == std::string::npos && at.point.find("right") == std::string::npos) return;
      ++pointsTried;
      for (const TouchCase& c : kTouchCases) {
        if (c.heldBefore > 0.0f) {
          Down();
          Run(c.heldBefore);
          Lift();
          Run(c.liftedFor);
        }
        TouchAndExpectPeek(at, c);
        Lift();
        Run(0.1f);
      }
      Run(1.0f);  // the view rests before the soldier moves on
    });
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(pointsTried, levels);  // each level has several peek points
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, PeekTouchTest, ::testing::Values(1.0f / 60.0f, 1.0f / 144.0f),
                         [](const ::testing::TestParamInfo<float>& p) {
                           return "FrameOf1_" + std::to_string(static_cast<int>(std::lround(1.0f / p.param)));
                         });

}  // namespace
}  // namespace peek
