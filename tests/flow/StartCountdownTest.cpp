// The start countdown: ticks at 3, below 2, below 1, the start sound below 0, then the hand-over that frame.
#include <gtest/gtest.h>

#include "flow/StartCountdown.h"
#include "game_types.h"
#include "platform/Platform.h"
#include "platform/audio/Audio.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "soldier/BasicBehaviour.h"
#include "soldier/MoveBehaviour.h"
#include "tests/support/GameWorld.h"

using namespace peek;

namespace {

const char* const kTick = "sounds/countdown_tick.wav";
const char* const kStart = "sounds/start.wav";

class StartCountdownTest : public ::testing::Test {
protected:
  void SetUp() override {
    peek::testing::StartGameWorld();
    Audio::ClearRecorded();
    World& w = World::Get();
    player = w.CreateObject("Player");
    manager = player->AddComponent<BasicBehaviour>();
    manager->SetEnabled(false);
    move = player->AddComponent<MoveBehaviour>();
    move->SetEnabled(false);
    SceneObject* o = w.CreateObject("Countdown");
    o->SetActive(false);
    countdown = o->AddComponent<StartCountdown>();
    countdown->player = player;
    countdown->countdownTick = ClipRef::FromPath(kTick);
    countdown->startTick = ClipRef::FromPath(kStart);
  }
  void Begin(float seconds) {
    countdown->timeToStart = seconds;
    countdown->owner().SetActive(true);  // creation truncates timeToStart into currentTime
  }
  // Frame numbers (1-based) at which each clip was recorded, by clip path.
  std::vector<std::pair<int, std::string>> RunFrames(int frames, float dt) {
    std::vector<std::pair<int, std::string>> out;
    for (int f = 1; f <= frames; ++f) {
      std::size_t before = Audio::Recorded().size();
      World::Get().Step(dt);
      for (std::size_t i = before; i < Audio::Recorded().size(); ++i) out.push_back({f, Audio::Recorded()[i].clip});
    }
    return out;
  }
  SceneObject* player = nullptr;
  BasicBehaviour* manager = nullptr;
  MoveBehaviour* move = nullptr;
  StartCountdown* countdown = nullptr;
};

TEST_F(StartCountdownTest, ThreeTicksThenStartSoundAndHandOverOnThatFrame) {
  Begin(3.0f);
  // Frames of 5/32 s keep the arithmetic exact without landing on a whole second:
  // 3 - 5k/32 falls below 2 at frame 7, below 1 at 13, below 0 at 20.
  auto sounds = RunFrames(40, 5.0f / 32.0f);
  using Sound = std::pair<int, std::string>;
  EXPECT_EQ(sounds, (std::vector<Sound>{{1, kTick}, {7, kTick}, {13, kTick}, {20, kStart}}));
  EXPECT_FALSE(countdown->enabled());
  EXPECT_TRUE(move->enabled());
  EXPECT_TRUE(manager->enabled());
}

TEST_F(StartCountdownTest, HalfSecondStartPlaysNoFirstTick) {
  Begin(2.5f);
  // 2.5 truncates to 2: no tick at the start; 2.5 - 9k/64 falls below 1 at frame 11 and below 0 at 18.
  auto sounds = RunFrames(40, 9.0f / 64.0f);
  using Sound = std::pair<int, std::string>;
  EXPECT_EQ(sounds, (std::vector<Sound>{{11, kTick}, {18, kStart}}));
}

TEST_F(StartCountdownTest, FrozenAtTimeScaleZero) {
  Begin(3.0f);
  World::Get().clock().timeScale = 0.0f;
  RunFrames(100, 0.1f);
  EXPECT_TRUE(countdown->enabled());
  EXPECT_FLOAT_EQ(countdown->timeToStart, 3.0f);
  EXPECT_FALSE(move->enabled());
}

// The countdown's text shows the whole seconds still to go: 3, 2, 1, then nothing once the player takes over.
TEST_F(StartCountdownTest, TheTextShowsThreeTwoOneThenClears) {
  Text* text = World::Get().CreateObject("Label")->AddComponent<Text>();
  countdown->countdown = text;
  Begin(3.0f);
  // Frames of 1/4 s: the time goes 2.75, 2.5, ... and falls below 2 on frame 5, below 1 on frame 9, to 0 on 12.
  std::vector<std::string> shown;
  for (int f = 1; f <= 13; ++f) {
    World::Get().Step(0.25f);
    shown.push_back(text->text);
  }
  const std::vector<std::string> expected = {"3", "3", "3", "3", "2", "2", "2", "2", "1", "1", "1", "", ""};
  EXPECT_EQ(shown, expected);
  EXPECT_FALSE(countdown->enabled());
}

}  // namespace
