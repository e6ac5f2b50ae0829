// The input service: samples the fed input once per frame, before the update hooks.
#pragma once

#include "platform/core/Service.h"

namespace peek {

class InputService : public EngineService {
public:
  int Priority() const override { return -100; }  // before any other service reads input
  void OnSampleInput(float unscaledDelta) override;
  // Focus lost: keys and fingers held then would never see their release.
  void OnPause(bool paused) override;
};

// Loads content/input.json into the input state; false with one error line (the old axes stay).
bool LoadInputConfig(const std::string& relativePath = "input.json");

}  // namespace peek
