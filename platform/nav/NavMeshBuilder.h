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

// The same in two halves, for a build made where the mesh is not used (the browser's navigation worker): the
// voxel pipeline into the bytes of the mesh's one tile, then the runtime mesh and its query read from them.
struct NavMeshTile {
  unsigned char* data = nullptr;  ///< Detour's allocator; freed with the tile unless a mesh took it
  int size = 0;
  int polyCount = 0;
  NavMeshTile() = default;
  ~NavMeshTile();
  NavMeshTile(const NavMeshTile&) = delete;
  NavMeshTile& operator=(const NavMeshTile&) = delete;
};
bool BuildNavMeshTile(const NavMeshInput& input, const NavMeshBuildSettings& settings, NavMeshTile& tile,
                      std::string* error);
// Into an empty record; the mesh takes the tile's bytes (left empty). False with *error set.
bool AdoptNavMeshTile(NavMeshTile& tile, DetourNavMeshData& out, std::string* error);

}  // namespace peek
