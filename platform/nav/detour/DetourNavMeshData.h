// A built navigation mesh and its query object (Detour). Only files under platform/nav include this.
#pragma once

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>

namespace peek {

struct DetourNavMeshData {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;  // every area, every polygon flag
  int polyCount = 0;

  DetourNavMeshData();
  ~DetourNavMeshData();
  DetourNavMeshData(const DetourNavMeshData&) = delete;
  DetourNavMeshData& operator=(const DetourNavMeshData&) = delete;
};

}  // namespace peek
