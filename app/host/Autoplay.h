// The autoplay bot of --autoplay: plays the game as a user would, through input only. It reads what the
// screen and the level show, and acts with one finger: it taps the menu's PLAY, the close button of a
// full-screen ad, the objective's OK, the complete panel's Next (Replay on the fail panel); at a cover point it puts one finger on the open view and a second on the fire
// button (held, it peeks, aims and fires), drags the first to bring the nearest enemy under the crosshair, and
// lifts both once the point is cleared.
// Each cleared level is reported in one log line, and every level's end (won or lost) in a result line with
// the health it cost. The never-peeking mode stays hidden at each cover point for a while, then moves on with
// the developer key N, to show what cover protects. Call Tick once before every frame.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Types.h"

class GamePlayManager;
class InteractiveWeapon;

namespace peek {

class Button;
class SceneObject;

class AutoplayBot {
public:
  // Seconds a panel must have been shown before the bot taps its button (a user reads it first).
  static constexpr float kReadSeconds = 0.75f;
  // Seconds the bot waits at a cover point before putting its finger down (a user finds the enemy first).
  static constexpr float kSettleSeconds = 0.3f;
  // Fraction of the remaining aim error the finger takes back per frame, and the most it moves, pixels.
  static constexpr float kAimGain = 0.35f;
  static constexpr float kMaxDragPixels = 30.0f;
  static constexpr int kFinger = 0;      // taps, and the finger on the view
  static constexpr int kFireFinger = 1;  // the finger on the fire button

  // Seconds the never-peeking bot stays hidden at each cover point (two enemy cycles and more).
  static constexpr float kHideSeconds = 20.0f;

  bool neverPeek = false;  ///< stays hidden: never touches the view or the fire button

  // frameSeconds: the frame time about to be stepped (unscaled: panels show while the game is paused).
  void Tick(float frameSeconds);
  // Lifts every finger the bot holds, as a player stopping; the next Tick plays on.
  void Release() { Lift(); }

private:
  void Tap(const Button& button);
  bool ReadThenTap(const Button* button, const char* what, float frameSeconds);
  void Lift();
  void Aim(const Vec3& target);
  void CountShotsAndKills();
  void NewLevel(GamePlayManager& gm);
  void ReportResult(GamePlayManager& gm, bool won);
  void StayHidden(GamePlayManager& gm, float frameSeconds);
  float HealthLost(GamePlayManager& gm) const;

  Ref<GamePlayManager> level_;   // the level being played (a new one after every scene load)
  double levelStart_ = 0.0;      // game time of its start
  bool reported_ = false;        // its clear has been logged
  bool resultReported_ = false;  // its end (won or lost) has been logged
  bool keyHeld_ = false;         // the never-peeking bot holds the key N down; it lifts on the next tick
  int hidingAt_ = -1;            // the cover point it hides at
  float hidden_ = 0.0f;          // seconds hidden there
  float healthBeforePoint_ = 0.0f;
  float hiddenLoss_ = 0.0f;      // health lost while hidden, every point so far
  bool hidingDone_ = false;
  float panelShown_ = 0.0f;      // seconds the current panel has been up
  float atPoint_ = 0.0f;         // seconds at the current cover point with shooting allowed
  bool tapping_ = false;         // a tap's finger is down; it lifts on the next tick
  bool holding_ = false;         // the finger rests on the view
  bool firing_ = false;          // the second finger holds the fire button
  Vec2 finger_{0.0f};            // where the view finger is, pixels
  Vec2 fireAt_{0.0f};            // where the fire finger is
  int shots_ = 0;
  int kills_ = 0;
  std::vector<Ref<InteractiveWeapon>> guns_;  // the soldier's weapons, with the rounds last seen in each
  std::vector<int> rounds_;
  std::vector<Ref<Component>> dying_;          // enemies already counted as killed
};

}  // namespace peek
