// Where ghosts are kept: a file beside the preference store ("ghost-<course>.json"), replaced atomically so
// a crash leaves the old ghost or the new one, never a broken file. A new best run's ghost is staged first
// ("ghost-<course>.next.json"), then its best time is stored and flushed, then the staged file replaces the
// kept one; a kill between the steps is settled on the next load by the stored best time, so the best time
// and its ghost are always a pair: both new, or both old. With a store kept only in memory the ghost lives
// in memory too, for the rest of the run.
#pragma once

#include <optional>
#include <string>

#include "flow/GhostRecording.h"

namespace GhostStore {

// The file of a course's ghost, or "" when the store is kept in memory.
std::string PathFor(const std::string& course);

// False (with *error set) when the ghost could not be written; the old one is then untouched.
bool Save(const std::string& course, const GhostRecording& ghost, std::string* error);

// Writes the ghost of a new best run beside the kept one, before its best time is stored. False (with
// *error set) when it could not be written; the kept ghost is untouched either way.
bool Stage(const std::string& course, const GhostRecording& ghost, std::string* error);
// Once the staged ghost's best time is flushed: the staged ghost becomes the kept one.
bool Commit(const std::string& course, std::string* error);

// The course's ghost; none when there is none. A ghost that cannot be read is ignored with one log line.
// A staged ghost left by a kill is kept when its run time is the stored "bestTime" (its best was stored),
// and dropped otherwise (the kill came first; the previous pair stands).
std::optional<GhostRecording> Load(const std::string& course);

// Drops the in-memory ghosts (a fresh run in tests).
void ForgetInMemory();

}  // namespace GhostStore
