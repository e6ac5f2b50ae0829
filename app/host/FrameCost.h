// The game's own cost per frame (the bot's input and the world's step, drawing included), summed over a run of
// frames and logged as one line per run, alike in the browser and headless, so the two can be set side by side.
#pragma once

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/core/Log.h"

namespace peek {

class FrameCost {
 public:
  static constexpr int kFramesPerLine = 300;

  // One frame's cost in milliseconds; every kFramesPerLine frames logs
  // "frame cost: mean M ms, max X ms over N frames, median D ms, typical T ms" and starts a new run. The median
  // is the frame without its rare stalls (a navigation mesh built, another process given the core on a shared
  // machine); typical is the mean of the middle 80 % of the frames, which keeps to the frame's own cost where
  // the clock is coarse: the browser's reads to 5 us at best, so its medians fall on 5 us steps, while the
  // mean of many frames does not (the page's clock rounds up or down at random within each step).
  void Add(double ms) {
    costs_[frames_++] = ms;
    sum_ += ms;
    max_ = std::max(max_, ms);
    if (frames_ < kFramesPerLine) return;
    std::sort(costs_.begin(), costs_.begin() + frames_);
    const int trim = frames_ / 10;
    double middle = 0.0;
    for (int i = trim; i < frames_ - trim; ++i) middle += costs_[i];
    char line[192];
    std::snprintf(line, sizeof line, "frame cost: mean %.3f ms, max %.3f ms over %d frames, median %.3f ms, typical %.4f ms",
                  sum_ / frames_, max_, frames_, costs_[frames_ / 2], middle / (frames_ - 2 * trim));
    Log::Info(line);
    frames_ = 0;
    sum_ = max_ = 0.0;
  }

 private:
  std::array<double, kFramesPerLine> costs_{};
  int frames_ = 0;
  double sum_ = 0.0, max_ = 0.0;
};

}  // namespace peek
