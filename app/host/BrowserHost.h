// The game as a page: the browser calls each frame, saves live in IndexedDB-backed files.
#pragma once

namespace peek {

struct HostOptions;

// Starts the game and hands its frames to the browser's frame callback; returns at once (the page keeps running).
// Returns the process exit code of a failed start, else 0.
int RunBrowser(const HostOptions& options);

}  // namespace peek
