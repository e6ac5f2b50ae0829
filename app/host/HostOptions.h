// What the command line asks of a run of peekshot.
#pragma once

#include <cstdint>
#include <string>

namespace peek {

struct HostOptions {
  std::string scene;            ///< scene name or build index ("" = build index 0)
  int frames = -1;              ///< headless: frames to run (-1: until quit, or 600 with nothing else asked)
  float seconds = -1.0f;        ///< headless: run length in seconds of fixed frame time (-1: use frames)
  std::uint64_t seed = 1;
  std::string prefsPath;        ///< "" = the user's data folder; ":memory:" keeps nothing
  std::string screenshot;       ///< PNG written after the run
  std::string script;           ///< scenario script (JSON)
  std::string reportPath;       ///< where the scenario report goes ("" = standard output)
  bool autoplay = false;
  float frameTime = 1.0f / 60.0f;  ///< seconds per headless frame, (0, 1]
  bool fixedFrameTime = false;     ///< browser: step by frameTime instead of the page's clock
  bool frameStats = false;         ///< log the game's cost per frame ("frame cost: ...") every 300 frames
  bool drawNothing = false;        ///< browser: run the game without drawing, as a headless run does
  bool silent = false;             ///< browser: no sound output, as a headless run has none
  /// Frames a frame time of wall clock apart, as a display paces them (headless --paced; in the browser its repaints,
  /// unless the page asks ?unpaced), or else back to back. A frame after an idle gap finds the processor's caches
  /// cold, so the two cost differently.
  bool paced = false;
  bool headless = false;
  int width = 1280;   ///< window or offscreen frame, pixels
  int height = 720;
};

}  // namespace peek
