// Request: magic, build number, the settings' eight floats, vertex, triangle counts, then the vertices, the
// triangles' indices and one byte per triangle for walkable. Reply: magic, build number, built (0 or 1), the
// polygon count, the length of what follows, then the tile's bytes or the error's text.
#include "platform/nav/NavMeshWire.h"

#include <DetourAlloc.h>

#include <cstring>

#include "platform/nav/NavMeshBuilder.h"

namespace peek {

namespace {
// Flattens a build request or its reply into one byte vector and reads it back. Put and Get copy
// single values at a moving offset, and nothing in the bytes names a field, so each writer and its
// reader must keep the same order. The readers compare the magic and the exact length before they
// copy a body, because Get itself checks no bounds. ReadNavBuildReplyNumber checks the head of a
// reply, and ReadNavBuildReply builds on it.
constexpr std::uint32_t kRequestMagic = 0x4e415652;  // "NAVR"
constexpr std::uint32_t kReplyMagic = 0x4e415641;    // "NAVA"
constexpr std::size_t kSettingsFloats = 8;
// Four words (magic, build number, two counts) and eight floats: 16 + 32 = 48 bytes.
constexpr std::size_t kRequestHead = 4 * 4 + kSettingsFloats * 4;
constexpr std::size_t kReplyHead = 5 * 4;

template <typename T>
void Put(std::vector<char>& out, const T& v) {
  const std::size_t at = out.size();
  out.resize(at + sizeof(T));
  std::memcpy(out.data() + at, &v, sizeof(T));
}

template <typename T>
T Get(const char* data, std::size_t& at) {
  T v;
  // Copied by memcpy because a value may start at any byte, where a cast pointer could be
  // misaligned; T must be trivially copyable.
  std::memcpy(&v, data + at, sizeof(T));
  at += sizeof(T);
  return v;
}

void PutSettings(std::vector<char>& out, const NavMeshBuildSettings& s) {
  // A setting added here needs the same place in GetSettings and a higher kSettingsFloats, or the
  // head no longer matches.
  for (float f : {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.cellSize, s.cellHeight,
                  s.minRegionArea, s.maxEdgeLength})
    Put(out, f);
}

NavMeshBuildSettings GetSettings(const char* data, std::size_t& at) {
  NavMeshBuildSettings s;
  for (float* f : {&s.agentRadius, &s.agentHeight, &s.agentClimb, &s.agentSlope, &s.cellSize, &s.cellHeight,
                   &s.minRegionArea, &s.maxEdgeLength})
    *f = Get<float>(data, at);
  return s;
}
}  // namespace

void WriteNavBuildRequest(std::uint32_t build, const NavMeshInput& input, const NavMeshBuildSettings& settings,
                          std::vector<char>& out) {
  out.clear();
  out.reserve(kRequestHead + input.vertices.size() * 4 + input.triangles.size() * 4 + input.walkable.size());
  Put(out, kRequestMagic);
  Put(out, build);
  PutSettings(out, settings);
  // Both counts are of array elements, not of vertices or triangles: one AddTriangle gives 9 and
  // 3.
  Put(out, static_cast<std::uint32_t>(input.vertices.size()));
  Put(out, static_cast<std::uint32_t>(input.triangles.size()));
  const std::size_t at = out.size();
  out.resize(at + input.vertices.size() * 4 + input.triangles.size() * 4);
  std::memcpy(out.data() + at, input.vertices.data(), input.vertices.size() * 4);
  std::memcpy(out.data() + at + input.vertices.size() * 4, input.triangles.data(), input.triangles.size() * 4);
  // vector<bool> has no plain array of bytes to copy from, so the flags go one at a time.
  for (bool w : input.walkable) out.push_back(w ? 1 : 0);
}

bool ReadNavBuildRequest(const char* data, std::size_t size, std::uint32_t* build, NavMeshInput& input,
                         NavMeshBuildSettings& settings) {
  // Also keeps the unsigned subtraction of the head's size below from wrapping.
  if (size < kRequestHead) return false;
  std::size_t at = 0;
  if (Get<std::uint32_t>(data, at) != kRequestMagic) return false;
  *build = Get<std::uint32_t>(data, at);
  settings = GetSettings(data, at);
  // Held in 64 bits so that count times 4 cannot wrap where size_t has 32: 0x40000000 floats would
  // come out as 0 bytes.
  const std::uint64_t floats = Get<std::uint32_t>(data, at);
  const std::uint64_t indices = Get<std::uint32_t>(data, at);
  // One triangle with 9 floats and 3 indices needs 36 + 12 + 1 = 49 bytes after the head, 97 in
  // all.
  if (indices % 3 != 0 || size - kRequestHead != floats * 4 + indices * 4 + indices / 3) return false;
  input.vertices.resize(floats);
  input.triangles.resize(indices);
  std::memcpy(input.vertices.data(), data + at, floats * 4);
  std::memcpy(input.triangles.data(), data + at + floats * 4, indices * 4);
  at += floats * 4 + indices * 4;
  input.walkable.resize(indices / 3);
  for (std::size_t i = 0; i < indices / 3; ++i) input.walkable[i] = data[at + i] != 0;
  return true;
}

void WriteNavBuildReply(std::uint32_t build, bool built, const NavMeshTile& tile, const std::string& error,
                        std::vector<char>& out) {
  out.clear();
  Put(out, kReplyMagic);
  Put(out, build);
  Put(out, static_cast<std::uint32_t>(built ? 1 : 0));
  Put(out, static_cast<std::int32_t>(built ? tile.polyCount : 0));
  const std::size_t length = built ? static_cast<std::size_t>(tile.size) : error.size();
  Put(out, static_cast<std::uint32_t>(length));
  const char* body = built ? reinterpret_cast<const char*>(tile.data) : error.data();
  out.insert(out.end(), body, body + length);
}

bool ReadNavBuildReplyNumber(const char* data, std::size_t size, std::uint32_t* build) {
  if (size < kReplyHead) return false;
  std::size_t at = 0;
  if (Get<std::uint32_t>(data, at) != kReplyMagic) return false;
  *build = Get<std::uint32_t>(data, at);
  return true;
}

bool ReadNavBuildReply(const char* data, std::size_t size, NavMeshTile& tile, std::string* error) {
  std::uint32_t build = 0;
  if (!ReadNavBuildReplyNumber(data, size, &build)) {
    if (error) *error = "navigation mesh build: a malformed reply from the navigation worker";
    return false;
  }
  // Past the magic and the build number, which ReadNavBuildReplyNumber has read.
  std::size_t at = 8;
  const bool built = Get<std::uint32_t>(data, at) == 1;
  const std::int32_t polyCount = Get<std::int32_t>(data, at);
  const std::uint32_t length = Get<std::uint32_t>(data, at);
  // A built reply must bring bytes and polygons; a failed one may carry an empty text.
  if (size - kReplyHead != length || (built && (length == 0 || polyCount <= 0))) {
    if (error) *error = "navigation mesh build: a malformed reply from the navigation worker";
    return false;
  }
  if (!built) {
    if (error) error->assign(data + at, length);
    return false;
  }
  // Frees what the tile held before, so a record can be used again; the returns above leave it
  // untouched.
  dtFree(tile.data);
  // Must come from Detour's allocator, since the tile or the mesh that takes the bytes frees them
  // there.
  tile.data = static_cast<unsigned char*>(dtAlloc(length, DT_ALLOC_PERM));
  if (!tile.data) {
    tile.size = 0;
    if (error) *error = "navigation mesh build: out of memory for the worker's mesh";
    return false;
  }
  std::memcpy(tile.data, data + at, length);
  tile.size = static_cast<int>(length);
  tile.polyCount = polyCount;
  return true;
}

}  // namespace peek
