// The audio service: owns the backend, advances the audio sources and moves the listener each frame.
#pragma once

#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Service.h"

namespace peek {

class AudioService : public EngineService {
public:
  explicit AudioService(std::unique_ptr<AudioBackend> backend);
  ~AudioService() override;
  void OnRender() override;  // after the after-update hooks: sources and listener are where they end up
  void OnSceneUnloading() override;

private:
  std::unique_ptr<AudioBackend> backend_;
};

}  // namespace peek
