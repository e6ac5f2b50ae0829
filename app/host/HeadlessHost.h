// The headless game: a fixed frame time, seeded randomness, no window. Runs a scene for a number of
// frames or a scenario script, and returns the process exit code.
#pragma once

#include "app/host/HostOptions.h"

namespace peek {

// Opens the preference store, starts the platform, loads the content project. False with a message.
bool StartGame(const HostOptions& options, bool windowed, std::string* error);
void StopGame();
// Loads options.scene (a name or a build index; build index 0 when empty). False with an error line.
bool LoadFirstScene(const HostOptions& options);

int RunHeadless(const HostOptions& options);

}  // namespace peek
