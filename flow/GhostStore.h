// Where ghosts are kept: a file beside the preference store ("ghost-<course>.json"), replaced atomically so
// a crash leaves the old ghost or the new one, never a broken file. With a store kept only in memory the
// ghost lives in memory too, for the rest of the run.
#pragma once

#include <optional>
#include <string>

#include "flow/GhostRecording.h"

namespace GhostStore {

// The file of a course's ghost, or "" when the store is kept in memory.
std::string PathFor(const std::string& course);

// False (with *error set) when the ghost could not be written; the old one is then untouched.
bool Save(const std::string& course, const GhostRecording& ghost, std::string* error);

// The course's ghost; none when there is none. A ghost that cannot be read is ignored with one log line.
std::optional<GhostRecording> Load(const std::string& course);

// Drops the in-memory ghosts (a fresh run in tests).
void ForgetInMemory();

}  // namespace GhostStore
