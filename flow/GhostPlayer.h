// Plays the course's ghost back: a translucent soldier that moves in step with the time trial's clock,
// hidden when there is no ghost to race.
#pragma once

#include <optional>
#include <string>

#include "flow/GhostRecording.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class SabloTimeTrial;

class GhostPlayer : public peek::Component {
public:
  peek::Ref<SabloTimeTrial> trial;
  std::string course = "Time Trial";  ///< names the ghost file
  bool playing = false;               ///< a ghost was found and is shown

  void OnStart() override;
  // The ghost is read from the store at scene load, not in the frame the run starts.
  void OnSceneLoaded() override;
  void OnUpdate() override;

  // Places the ghost at the recorded pose `seconds` into the run.
  void ShowAt(float seconds);

  const std::optional<GhostRecording>& ghost() const { return ghost_; }

  static void Describe(peek::TypeBuilder<GhostPlayer>& t);

private:
  std::optional<GhostRecording> ghost_;
  std::optional<GhostRecording> loaded_;  // read at scene load, taken by OnStart
  bool preloaded_ = false;
  int shownState_ = 0;
};
