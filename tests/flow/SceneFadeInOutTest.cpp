// The scene fade: colour steps, the 0.05 and 0.95 thresholds, the end fade's repeated load requests, which
// scene a forward or backward transition loads, and scene changes through the fade.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/SceneFadeInOut.h"
#include "platform/core/Clock.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "tests/support/GameWorld.h"

using namespace peek;

namespace {

// Checks the fade in two ways: by calling its steps one at a time, and by letting whole frames of
// the world run it. The builder set in SetUp gives a scene one fade and notes the scene's name in
// loads, so a test can tell which scene was built and how often. Step tests take a fade from
// Standalone, set the frame time with SetFrame and call the fade directly. Scene tests load a
// scene, take its fade through Current and advance the world with Step. They clear loads after
// that first load, since its entry would otherwise be counted with the loads under test.
class SceneFadeTest : public ::testing::Test {
protected:
  void SetUp() override {
    peek::testing::StartGameWorld();
    World& w = World::Get();
    // The position in this list is the number nextLevel refers to: 0 is the menu, 1 is "Sablo 1",
    // 2 is "third".
    w.SetBuildList({"menu", "Sablo 1", "third"});
    // Every scene holds one fade, like the game's scenes.
    w.SetSceneBuilder([this](const std::string& name, ObjectBatch& batch, nlohmann::json&, std::string*) {
      // The builder captures the fixture, so no scene may be built with it once the fixture is
      // gone.
      loads.push_back(name);
      SceneObject* o = batch.Create("Fade " + name);
      o->AddComponent<Image>()->color = Color{0, 0, 0, 1};
      o->AddComponent<SceneFadeInOut>();
      return true;
    });
  }
  void TearDown() override {
    Time::SetTimeScale(1.0f);
    World::Reset();
  }
  // A fade that does not run by itself (inactive object), for calling its steps one by one.
  SceneFadeInOut* Standalone(Color start) {
    SceneObject* o = World::Get().CreateObject("Fade");
    o->SetActive(false);
    o->AddComponent<Image>()->color = start;
    auto* f = o->AddComponent<SceneFadeInOut>();
    // Switching the object on and straight off again, with no frame between, gets the activation
    // work done without the world ever stepping the fade. Callers then use fadeImg, which no test
    // assigns by hand.
    o->SetActive(true);
    o->SetActive(false);
    return f;
  }
  // The result belongs to the scene loaded at the moment, so it has to be fetched again after a
  // load.
  SceneFadeInOut* Current() { return World::Get().FindComponent<SceneFadeInOut>(); }
  // The unscaled frame time is the one to set, because the fade also has to run at time scale 0.
  void SetFrame(float dt) { World::Get().clock().unscaledDeltaTime = dt; }
  std::vector<std::string> loads;
};

// Does not clamp t; the caller limits it to 1 first.
Color ExpectedLerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

TEST_F(SceneFadeTest, EachStepClosesFadeSpeedTimesTheFrameOfTheRemainingDifference) {
  // First row: 1.5 * 1/60 is a step of 0.025, so an opacity of 1 becomes 0.975. In the row with
  // speed 50 the product is 5, which counts as 1 and gives the target colour itself.
  struct Case {
    const char* name;
    bool toBlack;
    float speed, dt;
    Color start;
  } cases[] = {
      {"to clear at 60 fps", false, 1.5f, 1.0f / 60.0f, {0, 0, 0, 1}},
      {"to clear from a colour", false, 1.5f, 0.1f, {0.8f, 0.4f, 0.2f, 0.9f}},
      {"to black at 60 fps", true, 1.5f, 1.0f / 60.0f, {0, 0, 0, 0}},
      {"to black from a colour", true, 2.0f, 0.2f, {1, 1, 1, 0.3f}},
      {"a step past 1 lands on the target", true, 50.0f, 0.1f, {0.5f, 0.5f, 0.5f, 0.2f}},
      {"a zero speed holds the colour", false, 0.0f, 0.1f, {0.3f, 0.3f, 0.3f, 0.7f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneFadeInOut* f = Standalone(c.start);
    f->fadeSpeed = c.speed;
    SetFrame(c.dt);
    if (c.toBlack) f->FadeToBlack();
    else f->FadeToClear();
    const float t = std::min(1.0f, c.speed * c.dt);
    const Color want = ExpectedLerp(c.start, c.toBlack ? Color{0, 0, 0, 1} : Color{0, 0, 0, 0}, t);
    const Color got = f->fadeImg->color;
    EXPECT_NEAR(got.r, want.r, 1e-6f);
    EXPECT_NEAR(got.g, want.g, 1e-6f);
    EXPECT_NEAR(got.b, want.b, 1e-6f);
    EXPECT_NEAR(got.a, want.a, 1e-6f);
  }
}

TEST_F(SceneFadeTest, OpeningFadeEndsOnceTheOpacityIsAtMostFivePercent) {
  const float dt = 0.02f, speed = 1.5f;  // one step keeps 97 % of the opacity
  // The two middle rows sit on either side of the threshold: 0.0516 * 0.97 = 0.050052 keeps the
  // fade going, 0.0515 * 0.97 = 0.049955 ends it.
  struct Case {
    float alpha;
    bool ends;
  } cases[] = {{0.06f, false}, {0.0516f, false}, {0.0515f, true}, {0.03f, true}, {1.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alpha);
    SceneFadeInOut* f = Standalone({0, 0, 0, c.alpha});
    SetFrame(dt);
    f->StartScene();
    // Works out the expected outcome from kClearAlpha as well, so a changed threshold is reported
    // as an outdated table and not as a broken fade.
    ASSERT_EQ(c.alpha * (1.0f - speed * dt) <= SceneFadeInOut::kClearAlpha, c.ends) << "case table is off";
    EXPECT_EQ(f->sceneStarting, !c.ends);
    EXPECT_EQ(f->fadeImg->enabled(), !c.ends);
    if (c.ends) {
      // Exact equality holds because the ending fade jumps to full clear; the step alone would
      // leave an opacity of up to 0.05.
      EXPECT_EQ(f->fadeImg->color, (Color{0, 0, 0, 0}));
    }
  }
}

TEST_F(SceneFadeTest, EndFadeAsksForTheLoadOnEveryCallPastNinetyFivePercent) {
  const float dt = 0.02f;  // opacity o becomes 0.97 o + 0.03
  struct Case {
    float alpha;
    int calls;
    int requests;
  } cases[] = {
      {0.0f, 1, 0},
      {0.948f, 1, 0},   // 0.94956
      {0.9485f, 1, 1},  // 0.950045
      {0.9485f, 5, 5},  // past the threshold: each call asks again
      {0.946f, 4, 2},   // 0.94762, 0.94919, 0.95072, 0.95220
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.alpha << " x" << c.calls);
    SceneFadeInOut* f = Standalone({0, 0, 0, c.alpha});
    // The image starts disabled so that the check below proves EndScene enabled it.
    f->fadeImg->SetEnabled(false);
    SetFrame(dt);
    // No frame is stepped in this test, so the load requests are counted while the fade remains
    // usable for further calls.
    for (int i = 0; i < c.calls; ++i) f->EndScene(true);
    EXPECT_EQ(f->loadRequests(), c.requests);
    EXPECT_TRUE(f->fadeImg->enabled()) << "the end fade shows the image";
    EXPECT_TRUE(f->fadeImg->raycastTarget) << "the ending scene takes no more touches";
  }
}

TEST_F(SceneFadeTest, ForwardLoadsNextLevelAndBackwardReloadsWhicheverSceneIsActive) {
  // Going forward follows nextLevel and not the list order: "third" with nextLevel 1 leads to
  // "Sablo 1". A reload ignores nextLevel: "menu" with nextLevel 1 loads "menu" again.
  struct Case {
    const char* active;
    bool next;
    int nextLevel;
    const char* loaded;
  } cases[] = {
      {"menu", true, 1, "Sablo 1"},  {"Sablo 1", true, 0, "menu"},     {"Sablo 1", false, 0, "Sablo 1"},
      {"menu", false, 1, "menu"},    {"third", false, 0, "third"},     {"third", true, 1, "Sablo 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.active << (c.next ? " forward" : " reload"));
    ASSERT_TRUE(World::Get().LoadSceneNow(c.active));
    loads.clear();
    SceneFadeInOut* f = Current();
    ASSERT_NE(f, nullptr);
    f->nextLevel = c.nextLevel;
    // An opacity of 0.96 is already past the 0.95 threshold, so a single EndScene call asks for
    // the load, and the Step after it carries the load out.
    f->fadeImg->color = Color{0, 0, 0, 0.96f};
    f->EndScene(c.next);
    World::Get().Step(1.0f / 60.0f);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0], c.loaded);
    EXPECT_EQ(World::Get().activeSceneName(), c.loaded);
  }
}

TEST_F(SceneFadeTest, ChangeSceneFadesOutThenLoadsAndTheNewSceneFadesIn) {
  ASSERT_TRUE(World::Get().LoadSceneNow("menu"));
  SceneFadeInOut* f = Current();
  // The limit of 300 frames keeps a fade that never clears from hanging the test; the assertion
  // after the loop then reports it.
  for (int i = 0; i < 300 && f->sceneStarting; ++i) World::Get().Step(1.0f / 60.0f);
  ASSERT_FALSE(f->sceneStarting);
  EXPECT_FALSE(f->fadeImg->enabled());
  loads.clear();
  SceneFadeInOut::ChangeScene("Sablo 1");
  ASSERT_TRUE(f->isEnding());
  // ChangeScene takes a name and turns it into the build list position, here 1 for "Sablo 1".
  EXPECT_EQ(f->nextLevel, 1);
  int frames = 0;
  while (loads.empty() && frames < 600) {
    World::Get().Step(1.0f / 60.0f);
    ++frames;
  }
  ASSERT_EQ(loads, std::vector<std::string>{"Sablo 1"});
  EXPECT_GT(frames, 1) << "the load waited for the fade";
  // From here on the test uses the new scene's fade; f belonged to the scene that was just
  // replaced.
  SceneFadeInOut* fresh = Current();
  EXPECT_TRUE(fresh->sceneStarting);
  EXPECT_FALSE(fresh->isEnding());
}

TEST_F(SceneFadeTest, ChangeSceneWithoutAFadeLoadsAtOnce) {
  // Replaces the fixture's builder with one that adds no fade, so ChangeScene has nothing to wait
  // for and the load shows after a single Step.
  World::Get().SetSceneBuilder([this](const std::string& name, ObjectBatch& batch, nlohmann::json&, std::string*) {
    loads.push_back(name);
    batch.Create("bare " + name);
    return true;
  });
  ASSERT_TRUE(World::Get().LoadSceneNow("menu"));
  loads.clear();
  SceneFadeInOut::ChangeScene("Sablo 1");
  World::Get().Step(1.0f / 60.0f);
  EXPECT_EQ(loads, std::vector<std::string>{"Sablo 1"});
}

TEST_F(SceneFadeTest, FadesRunAtTimeScaleZero) {
  // The menu is entered at time scale 0 from the fail panel; it must still clear and still leave.
  Time::SetTimeScale(0.0f);
  ASSERT_TRUE(World::Get().LoadSceneNow("menu"));
  SceneFadeInOut* f = Current();
  for (int i = 0; i < 300 && f->sceneStarting; ++i) World::Get().Step(1.0f / 60.0f);
  EXPECT_FALSE(f->sceneStarting);
  loads.clear();
  // The target is the scene already active, so this also shows that changing to the same scene
  // loads it anew.
  SceneFadeInOut::ChangeScene("menu");
  for (int i = 0; i < 300 && loads.empty(); ++i) World::Get().Step(1.0f / 60.0f);
  EXPECT_EQ(loads, std::vector<std::string>{"menu"});
}

}  // namespace
