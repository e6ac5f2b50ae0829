// Builds a navigation mesh from triangles: the voxel pipeline of the backend, stage by stage.
#pragma once

#include <memory>
#include <string>

#include "platform/nav/NavMeshBuildSettings.h"
#include "platform/nav/NavMeshInput.h"

namespace peek {

struct DetourNavMeshData;

// nullptr with *error set when the input is empty or a stage fails.
std::unique_ptr<DetourNavMeshData> BuildNavMeshData(const NavMeshInput& input, const NavMeshBuildSettings& settings,
                                                    std::string* error);
// The same into a record made beforehand (empty), for a build that must not use the heap's operator new (one
// beside the frames): Recast and Detour allocate through their own allocators. False with *error set.
bool BuildNavMeshDataInto(const NavMeshInput& input, const NavMeshBuildSettings& settings, DetourNavMeshData& out,
                          std::string* error);

}  // namespace peek
