// Sound clips from WAV files, one-shots recorded with clip, position and volume, audio sources over
// frames, and the listener's pause.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"

namespace peek {
namespace {

// Checks sound from file bytes to playback: WAV data built in memory is decoded or refused, and
// sounds played in a fresh world are looked up in the audio record. Each playback test resets the
// world before starting audio and shuts audio down afterwards. Time moves only through Frame, so
// how long a source plays follows from the number of steps.
class AudioFixture : public ::testing::Test {
protected:
  void SetUp() override {
    World::Reset();
    InitAudio(PlatformOptions{}, nullptr);
  }
  void TearDown() override { ShutdownAudio(); }
  // A step is a tenth of a second by default, so Frame(3) moves the clock by 0.3 s.
  void Frame(int n = 1, float seconds = 0.1f) {
    for (int i = 0; i < n; ++i) World::Get().Step(seconds);
  }
};

// A RIFF/WAVE header for `frames` frames of 16-bit PCM; `format` 1 is PCM.
std::vector<std::uint8_t> Wav(int channels, int rate, int bits, int frames, int format = 1) {
  // WAV numbers are little-endian: the lowest byte goes first.
  auto put32 = [](std::vector<std::uint8_t>& v, std::uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
  };
  auto put16 = [](std::vector<std::uint8_t>& v, std::uint16_t x) {
    v.push_back(static_cast<std::uint8_t>(x));
    v.push_back(static_cast<std::uint8_t>(x >> 8));
  };
  // Size in bytes: 2205 mono frames of 16 bits make 4410.
  const std::uint32_t dataSize = static_cast<std::uint32_t>(frames * channels * bits / 8);
  std::vector<std::uint8_t> v = {'R', 'I', 'F', 'F'};
  // The size field counts all that follows it: 4 bytes for "WAVE", 24 for the format chunk, 8 for
  // the data chunk's header, then the data.
  put32(v, 36 + dataSize);
  for (char c : std::string("WAVEfmt ")) v.push_back(static_cast<std::uint8_t>(c));
  // Length of the format chunk's body, the six fields written next: 2 + 2 + 4 + 4 + 2 + 2 bytes.
  put32(v, 16);
  put16(v, static_cast<std::uint16_t>(format));
  put16(v, static_cast<std::uint16_t>(channels));
  put32(v, static_cast<std::uint32_t>(rate));
  put32(v, static_cast<std::uint32_t>(rate * channels * bits / 8));
  // Bytes per frame over all channels: 4 for 16-bit stereo.
  put16(v, static_cast<std::uint16_t>(channels * bits / 8));
  put16(v, static_cast<std::uint16_t>(bits));
  for (char c : std::string("data")) v.push_back(static_cast<std::uint8_t>(c));
  put32(v, dataSize);
  // A known pattern that wraps at 256. Its first two bytes are 0 and 7, which the decoding test
  // reads as one sample, 7 * 256 = 1792.
  for (std::uint32_t i = 0; i < dataSize; ++i) v.push_back(static_cast<std::uint8_t>(i * 7));
  return v;
}

TEST(AudioWav, DecodesMonoAndStereoPcm16) {
  AudioClip mono, stereo;
  std::string err;
  ASSERT_TRUE(AudioClip::Decode(Wav(1, 22050, 16, 2205), mono, &err)) << err;
  EXPECT_EQ(mono.frames(), 2205);
  // 2205 frames at 22050 per second last 0.1 s.
  EXPECT_NEAR(mono.length(), 0.1f, 1e-6f);
  ASSERT_TRUE(AudioClip::Decode(Wav(2, 44100, 16, 441), stereo, &err)) << err;
  EXPECT_EQ(stereo.channels, 2);
  EXPECT_EQ(stereo.frames(), 441);
  EXPECT_EQ(stereo.samples[0], static_cast<std::int16_t>(0 | (7 << 8)));  // little-endian
}

TEST(AudioWav, RefusesWhatItCannotPlay) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    const char* problem;
  };
  auto truncated = Wav(1, 22050, 16, 100);
  // Cuts 50 of the 200 data bytes while the header still promises 200.
  truncated.resize(truncated.size() - 50);
  // Apart from the four-byte stub, each case spoils one property of an otherwise good file, so the
  // message shows which check refused it.
  const Case cases[] = {{{'R', 'I', 'F', 'F'}, "not a RIFF/WAVE"},
                        {Wav(1, 22050, 8, 100), "8-bit"},
                        {Wav(3, 22050, 16, 100), "3 channels"},
                        {Wav(1, 22050, 16, 100, 3), "uncompressed PCM"},
                        {truncated, "past the end"}};
  for (const Case& c : cases) {
    AudioClip clip;
    std::string err;
    EXPECT_FALSE(AudioClip::Decode(c.bytes, clip, &err));
    EXPECT_NE(err.find(c.problem), std::string::npos) << err;
  }
}

TEST(AudioWav, GameClipsAreSmallMonoClips) {
  for (const char* name : {"sounds/gunshot.wav", "sounds/reload.wav", "sounds/hit1.wav", "sounds/footstep1.wav",
                           "sounds/countdown_tick.wav", "sounds/start.wav", "sounds/ui_click.wav"}) {
    std::string err;
    auto clip = AudioClip::Load(name, &err);
    // Fatal, as the clip is dereferenced below.
    ASSERT_TRUE(clip) << err;
    EXPECT_EQ(clip->sampleRate, 22050) << name;
    EXPECT_EQ(clip->channels, 1) << name;
    EXPECT_GT(clip->length(), 0.02f) << name;
    EXPECT_LT(clip->length(), 1.0f) << name;
  }
}

class AudioPlayback : public AudioFixture {};

TEST_F(AudioPlayback, OneShotIsRecordedWithClipPositionVolumeAndTime) {
  ClipRef shot = ClipRef::FromPath("sounds/gunshot.wav");
  ASSERT_TRUE(shot);
  Frame(3);
  Audio::PlayClipAtPoint(shot, Vec3(1, 2, 3), 0.2f);
  ASSERT_EQ(Audio::Recorded().size(), 1u);
  const RecordedSound& r = Audio::Recorded()[0];
  EXPECT_EQ(r.clip, "sounds/gunshot.wav");
  EXPECT_EQ(r.position, Vec3(1, 2, 3));
  EXPECT_FLOAT_EQ(r.volume, 0.2f);
  // Three steps of 0.1 s; the tolerance allows for rounding in the sum.
  EXPECT_NEAR(r.time, 0.3, 1e-5);
  EXPECT_TRUE(r.source.empty());
  Audio::PlayClipAtPoint(static_cast<const AudioClip*>(nullptr), Vec3(0.0f));  // no clip: nothing recorded
  EXPECT_EQ(Audio::Recorded().size(), 1u);
}

TEST_F(AudioPlayback, SourcePlaysForTheClipLengthOrLoops) {
  SceneObject* obj = World::Get().CreateObject("Gun");
  obj->transform().SetPosition(Vec3(4, 0, 0));
  auto* src = obj->AddComponent<AudioSource>();
  src->clip = ClipRef::FromPath("sounds/gunshot.wav");  // 0.35 s
  src->volume = 0.5f;
  src->Play();
  ASSERT_EQ(Audio::Recorded().size(), 1u);
  EXPECT_EQ(Audio::Recorded()[0].source, "Gun");
  EXPECT_EQ(Audio::Recorded()[0].position, Vec3(4, 0, 0));
  // After 0.3 s the clip of 0.35 s is still playing; one more step reaches 0.4 s and ends it.
  Frame(3);
  EXPECT_TRUE(src->isPlaying());
  Frame(1);
  EXPECT_FALSE(src->isPlaying());

  src->loop = true;
  src->Play();
  // One second is more than two clip lengths, so only a looping source can still be playing.
  Frame(10);
  EXPECT_TRUE(src->isPlaying());
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioPlayback, ListenerPauseHoldsSources) {
  SceneObject* obj = World::Get().CreateObject("Radio");
  auto* src = obj->AddComponent<AudioSource>();
  src->clip = ClipRef::FromPath("sounds/gunshot.wav");
  src->Play();
  AudioListener::SetPause(true);
  // A second passes, far longer than the clip, yet the source still counts as playing and its time
  // has not moved from 0.
  Frame(10);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(src->time(), 0.0f);
  AudioListener::SetPause(false);
  // With the pause lifted, the same second is enough to finish the clip.
  Frame(10);
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioPlayback, ClipFieldNamesTheFileOnError) {
  LoadContext ctx;
  ctx.file = "scenes/level.json";
  ClipRef ref;
  EXPECT_FALSE(FieldCodec<ClipRef>::Read(nlohmann::json("sounds/missing.wav"), ref, ctx));
  EXPECT_NE(ctx.error.find("sounds/missing.wav"), std::string::npos) << ctx.error;
  // A fresh context, because the first one already holds the error of the failed read.
  LoadContext ok;
  // Null is a valid value meaning no clip: the read succeeds and leaves the reference empty.
  EXPECT_TRUE(FieldCodec<ClipRef>::Read(nlohmann::json(nullptr), ref, ok));
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace peek
