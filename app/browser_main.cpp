// peekshot in the browser: the page passes its address's options (?autoplay, ?scene=NAME, ?seed=N, ?stats,
// ?frametime=S, ?nodraw, ?nosound, ?unpaced) as arguments;
// the content comes packaged at /content. The desktop's command-line parser stays out of the page's code.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/host/BrowserHost.h"
#include "app/host/HostOptions.h"
#include "platform/data/Content.h"

namespace {

// A whole number with nothing after it.
bool ParseSeed(const char* text, std::uint64_t* seed) {
  const char* end = text + std::strlen(text);
  auto [stop, ec] = std::from_chars(text, end, *seed);
  return ec == std::errc() && stop == end && stop != text;
}

// Seconds per frame in (0, 1], as the headless --frame-time takes them.
bool ParseFrameTime(const char* text, float* seconds) {
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  if (end == text || *end != '\0' || !std::isfinite(v) || v < 0.0001 || v > 1.0) return false;
  *seconds = static_cast<float>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  peek::HostOptions options;
  options.paced = true;  // the browser's repaints
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--autoplay") {
      options.autoplay = true;
    } else if (arg == "--scene" && hasValue) {
      options.scene = argv[++i];
    } else if (arg == "--draw-nothing") {
      options.drawNothing = true;
    } else if (arg == "--unpaced") {
      options.paced = false;
    } else if (arg == "--silent") {
      options.silent = true;
    } else if (arg == "--frame-stats") {
      options.frameStats = true;
    } else if (arg == "--frame-time" && hasValue) {
      if (!ParseFrameTime(argv[++i], &options.frameTime)) {
        std::fprintf(stderr, "error: the frame time is not a number of seconds in [0.0001, 1]: %s\n", argv[i]);
        return 2;
      }
      options.fixedFrameTime = true;
    } else if (arg == "--seed" && hasValue) {
      if (!ParseSeed(argv[++i], &options.seed)) {
        std::fprintf(stderr, "error: the seed is not a whole number: %s\n", argv[i]);
        return 2;
      }
    } else {
      std::fprintf(stderr, "error: the page passed an option the game does not know: %s\n", arg.c_str());
      return 2;
    }
  }
  peek::Content::SetRoot("/content");
  return peek::RunBrowser(options);
}
