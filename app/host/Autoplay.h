// The autoplay bot of --autoplay: plays the gameplay scene as a user would, through the interface only.
// It confirms the objective, holds and releases the fire button at each cover point, and presses Next on
// the complete panel (Replay on the fail panel). Call Tick once before every frame.
#pragma once

namespace peek {

class AutoplayBot {
public:
  // Seconds a panel must have been shown before the bot presses its button (a user reads it first).
  static constexpr float kReadSeconds = 0.75f;
  // Seconds the fire button is held, and then left alone, at a cover point.
  static constexpr float kHoldSeconds = 0.6f;
  static constexpr float kPauseSeconds = 0.4f;

  // frameSeconds: the frame time about to be stepped (unscaled: panels show while the game is paused).
  void Tick(float frameSeconds);

private:
  float panelShown_ = 0.0f;  // seconds the current panel has been up
  float fireClock_ = 0.0f;   // seconds into the current hold-and-pause cycle
  bool holding_ = false;
};

}  // namespace peek
