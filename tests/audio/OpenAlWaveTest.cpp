// Sound heard for real: the game's countdown tick and gunshot are played through the OpenAL backend into
// OpenAL Soft's wave-file output device (chosen by a configuration file for this test, so no sound card is
// needed), and the file is read back: the tick at the start, the shot 0.6 s later, silence between and after.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Platform.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "tests/prefs/PrefsTestSupport.h"

namespace peek {
namespace {

constexpr double kShotDelay = 0.6;  // seconds from the tick to the shot, on the wall clock

// The whole file's samples, mixed to mono, as floats in -1..1; false when it is no wave file we read.
bool ReadWave(const std::string& path, std::vector<float>& mono, int& rate, std::string& problem) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto u16 = [&](std::size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8)); };
  auto u32 = [&](std::size_t at) { return u16(at) | (u16(at + 2) << 16); };
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    problem = "not a RIFF/WAVE file (" + std::to_string(bytes.size()) + " bytes)";
    return false;
  }
  unsigned format = 0, channels = 0, bits = 0;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::string id(bytes.data() + at, 4);
    std::size_t size = u32(at + 4);
    const std::size_t body = at + 8;
    if (id == "fmt ") {
      format = u16(body);
      channels = u16(body + 2);
      rate = static_cast<int>(u32(body + 4));
      bits = u16(body + 14);
      if (format == 0xFFFE) format = u16(body + 24);  // extensible: the sub-format's first two bytes
    } else if (id == "data") {
      if (size == 0 || body + size > bytes.size()) size = bytes.size() - body;  // a header left unfinished
      const std::size_t width = bits / 8, frame = width * channels;
      if (channels == 0 || frame == 0) break;
      for (std::size_t f = body; f + frame <= body + size; f += frame) {
        float sum = 0.0f;
        for (unsigned c = 0; c < channels; ++c) {
          const std::size_t s = f + c * width;
          if (format == 3 && bits == 32) {
            float v;
            std::memcpy(&v, bytes.data() + s, 4);
            sum += v;
          } else if (format == 1 && bits == 16) {
            sum += static_cast<float>(static_cast<std::int16_t>(u16(s))) / 32768.0f;
          } else if (format == 1 && bits == 8) {
            sum += (static_cast<float>(static_cast<unsigned char>(bytes[s])) - 128.0f) / 128.0f;
          } else {
            problem = "sample format " + std::to_string(format) + "/" + std::to_string(bits) + " bits";
            return false;
          }
        }
        mono.push_back(sum / static_cast<float>(channels));
      }
      return true;
    }
    at = body + size + (size & 1);
  }
  problem = "no data chunk";
  return false;
}

// Spans of time (seconds) where the loudest sample of each 10 ms window is above `floor`.
struct Burst {
  double start, end;
};
std::vector<Burst> Bursts(const std::vector<float>& mono, int rate, float floor) {
  std::vector<Burst> out;
  const std::size_t window = static_cast<std::size_t>(rate / 100);
  bool loud = false;
  for (std::size_t w = 0; w + window <= mono.size(); w += window) {
    float peak = 0.0f;
    for (std::size_t i = w; i < w + window; ++i) peak = std::max(peak, std::fabs(mono[i]));
    const double t = static_cast<double>(w) / rate;
    if (peak > floor && !loud) out.push_back({t, t});
    if (peak > floor) out.back().end = t + 0.01;
    loud = peak > floor;
  }
  // Gaps shorter than 50 ms inside one sound (its own envelope) join it.
  std::vector<Burst> joined;
  for (const Burst& b : out) {
    if (!joined.empty() && b.start - joined.back().end < 0.05) joined.back().end = b.end;
    else joined.push_back(b);
  }
  return joined;
}

// In the child: the platform with its real audio device, the tick, a pause, the shot, then a clean close
// (which finishes the file). Exits 5 when no OpenAL device opened.
[[noreturn]] void PlayTheSounds() {
  LogCapture log;
  PlatformOptions options;
  options.audioDevice = true;
  std::string error;
  if (!InitPlatform(options, &error) || log.Contains("no output device")) _exit(5);
  const ClipRef tick = ClipRef::FromPath("sounds/countdown_tick.wav");
  const ClipRef shot = ClipRef::FromPath("sounds/gunshot.wav");
  if (!tick || !shot) _exit(6);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the device is running
  Audio::PlayClipAtPoint(tick, Vec3(0.0f), 1.0f);
  std::this_thread::sleep_for(std::chrono::duration<double>(kShotDelay));
  Audio::PlayClipAtPoint(shot, Vec3(0.0f), 1.0f);
  std::this_thread::sleep_for(std::chrono::milliseconds(900));
  ShutdownPlatform();
  World::Reset();
  _exit(0);
}

TEST(OpenAlWaveTest, TheTickAndTheShotAreInTheDevicesOutputAtTheirTimes) {
  prefs_test::TempFolder folder;
  const std::string wav = folder.File("out.wav");
  const std::string conf = folder.File("alsoft.conf");
  std::ofstream(conf) << "[general]\ndrivers = wave\nfrequency = 22050\nchannels = stereo\n[wave]\nfile = " << wav
                      << "\n";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    PlayTheSounds();
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  ASSERT_NE(WEXITSTATUS(status), 5) << "OpenAL opened no device (is libopenal1 installed?)";
  ASSERT_EQ(WEXITSTATUS(status), 0);

  std::vector<float> mono;
  int rate = 0;
  std::string problem;
  ASSERT_TRUE(ReadWave(wav, mono, rate, problem)) << problem;
  ASSERT_GT(rate, 0);
  const double seconds = static_cast<double>(mono.size()) / rate;
  EXPECT_GT(seconds, 1.2) << "the device wrote for as long as it was open";

  const std::vector<Burst> bursts = Bursts(mono, rate, 0.05f);
  ASSERT_EQ(bursts.size(), 2u) << "one tick and one shot, silence elsewhere";
  const Burst& tick = bursts[0];
  const Burst& shot = bursts[1];
  EXPECT_GT(tick.start, 0.1) << "nothing before the tick";
  EXPECT_LT(tick.start, 0.6);
  EXPECT_NEAR(shot.start - tick.start, kShotDelay, 0.12) << "the shot came at its time";
  EXPECT_LT(tick.end - tick.start, 0.2) << "the tick is 0.12 s long";
  EXPECT_GT(shot.end - shot.start, tick.end - tick.start) << "the shot rings longer than the tick";
}

}  // namespace
}  // namespace peek
