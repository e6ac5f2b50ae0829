// The browser's navigation worker: a module of its own, run in a Web Worker, that builds navigation meshes
// for the game's page while the page goes on with its frames (the page has no threads). It reads a build
// request, runs the same voxel pipeline as the game's own build and replies with the mesh's tile or the error.
#include <emscripten.h>

#include <string>
#include <vector>

#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshWire.h"

namespace {
std::vector<char> g_reply;
peek::NavMeshInput g_input;
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void peekshot_nav_build(char* data, int size) {
  std::uint32_t build = 0;
  peek::NavMeshBuildSettings settings;
  peek::NavMeshTile tile;
  std::string error;
  bool built = false;
  if (size < 0 || !peek::ReadNavBuildRequest(data, static_cast<std::size_t>(size), &build, g_input, settings))
    error = "navigation mesh build: a malformed request to the navigation worker";
  else
    built = peek::BuildNavMeshTile(g_input, settings, tile, &error);
  peek::WriteNavBuildReply(build, built, tile, error, g_reply);
  emscripten_worker_respond(g_reply.data(), static_cast<int>(g_reply.size()));
}

int main() { return 0; }
