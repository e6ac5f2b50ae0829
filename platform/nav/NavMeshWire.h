// The navigation build as bytes, for a build made in another module with its own memory (the browser's
// navigation worker): the request carries the input triangles and the settings, the reply the mesh's tile or
// the error. Each carries the number of the build it belongs to, so a reply to a build given up is known.
// Bytes are in the host's order: both ends are the same program's two halves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/nav/NavMeshBuildSettings.h"
#include "platform/nav/NavMeshInput.h"

namespace peek {

struct NavMeshTile;

// Into `out`, whose room is reused.
void WriteNavBuildRequest(std::uint32_t build, const NavMeshInput& input, const NavMeshBuildSettings& settings,
                          std::vector<char>& out);
// False for bytes that are not a whole request (too short, counts that do not match the length).
bool ReadNavBuildRequest(const char* data, std::size_t size, std::uint32_t* build, NavMeshInput& input,
                         NavMeshBuildSettings& settings);

// A built tile, or the error of a build that failed.
void WriteNavBuildReply(std::uint32_t build, bool built, const NavMeshTile& tile, const std::string& error,
                        std::vector<char>& out);
// The build's number only: false for fewer bytes than a reply's head.
bool ReadNavBuildReplyNumber(const char* data, std::size_t size, std::uint32_t* build);
// The tile (its bytes copied into Detour's allocator) or the error into *error. False for a failed build or
// malformed bytes (with *error set for both).
bool ReadNavBuildReply(const char* data, std::size_t size, NavMeshTile& tile, std::string* error);

}  // namespace peek
