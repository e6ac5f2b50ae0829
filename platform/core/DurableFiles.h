// Files the game keeps between runs (the preference store, the ghost, the analytics log) outlast the page only once
// the host has made them durable: on the desktop the file system does that by itself; in the browser the host copies
// the in-memory files to IndexedDB. Writers call Sync() after each write that must survive a closed tab.
#pragma once

#include <functional>

namespace peek::DurableFiles {

// The host's way of making written files durable; none (the default) means they already are.
void SetSyncHandler(std::function<void()> handler);
// Asks the host to make what was written so far durable. Cheap to call often: the host coalesces requests.
void Sync();

}  // namespace peek::DurableFiles
