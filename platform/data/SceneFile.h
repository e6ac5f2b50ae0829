// Scene files: {"settings": {...}, "objects": [ ... ]}. Settings are per-service (e.g. "navigation").
#pragma once

#include <string>

#include "platform/core/World.h"

namespace peek {

// Builds the named scene (looked up in the build list) into batch. The world's scene builder.
bool BuildScene(const std::string& sceneName, ObjectBatch& batch, nlohmann::json& settings, std::string* error);
// Builds a scene from a file path relative to the content root.
bool BuildSceneFile(const std::string& relativePath, ObjectBatch& batch, nlohmann::json& settings,
                    std::string* error);
// Installs BuildScene as the world's scene builder.
void InstallSceneBuilder(World& world);

}  // namespace peek
