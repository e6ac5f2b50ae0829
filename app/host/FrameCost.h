// The game's own cost per frame (the bot's input and the world's step, drawing included), summed over a run of
// frames and logged as one line per run, alike in the browser and headless, so the two can be set side by side.
#pragma once

#include <algorithm>
#include <cstdio>

#include "platform/core/Log.h"

namespace peek {

class FrameCost {
 public:
  static constexpr int kFramesPerLine = 300;

  // One frame's cost in milliseconds; every kFramesPerLine frames logs
  // "frame cost: mean M ms, max X ms over N frames" and starts a new run.
  void Add(double ms) {
    ++frames_;
    sum_ += ms;
    max_ = std::max(max_, ms);
    if (frames_ < kFramesPerLine) return;
    char line[128];
    std::snprintf(line, sizeof line, "frame cost: mean %.3f ms, max %.3f ms over %d frames", sum_ / frames_, max_,
                  frames_);
    Log::Info(line);
    frames_ = 0;
    sum_ = max_ = 0.0;
  }

 private:
  int frames_ = 0;
  double sum_ = 0.0, max_ = 0.0;
};

}  // namespace peek
