// The once-a-frame list of target colliders behind the senses, with the targets bucketed in square cells of
// the ground plane so a sense looks only at the targets of the cells its sphere can reach.
#include "enemy_ai/TargetIndex.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/World.h"
#include "platform/math/Scalar.h"
#include "platform/physics/Collider.h"

namespace EnemyAI::TargetIndex {
namespace {

constexpr float kCellSize = 16.0f;        // metres, the side of a cell of the ground plane
constexpr std::size_t kWalkBelow = 16;    // with fewer targets a plain walk is cheaper than the cells
constexpr std::int64_t kMaxCells = 256;   // a sphere over more cells than this walks every target
// How far a target may move within a frame, after its cell was taken at the frame's first sense, and still
// be found through its old cell: a run, not a teleport (a teleported target is found from the next frame).
constexpr float kMoveSlack = 2.0f;  // metres

struct Entry {
  peek::Ref<peek::Collider> collider;
  float reach = 0.0f;  ///< metres from the collider's object position that its shape can extend to
};

using CellKey = std::int64_t;

struct CellEntry {
  CellKey key;
  std::uint32_t entry;  // index into Index::entries
};

struct Index {
  peek::LayerMask mask = 0;
  std::uint64_t frame = ~std::uint64_t{0};
  std::uint64_t sceneLoads = ~std::uint64_t{0};
  std::uint64_t world = 0;
  std::vector<Entry> entries;     // in physics creation order
  std::vector<CellEntry> cells;   // targets with a bounded reach, sorted by (cell, entry)
  std::vector<std::uint32_t> unbounded;  // meshes and far-off targets: tested by every sense
  float maxReach = 0.0f;          // largest bounded reach
  std::vector<std::uint32_t> candidates;  // scratch of one query
};

std::int64_t CellOf(float coordinate) { return static_cast<std::int64_t>(std::floor(coordinate / kCellSize)); }
CellKey KeyOf(std::int64_t cx, std::int64_t cz) { return (cx << 32) ^ (cz & 0xffffffff); }
bool Placeable(const peek::Vec3& p) { return std::fabs(p.x) < 1.0e7f && std::fabs(p.z) < 1.0e7f; }

// The distance from a collider's object position within which its whole shape lies; infinite for meshes.
float ReachOf(const peek::Collider& c) {
  const peek::ShapeDesc d = c.shape();
  const peek::Vec3 s = c.transform().lossyScale();
  const float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  float local = 0.0f;
  switch (d.kind) {
    case peek::ShapeKind::Box: local = peek::Magnitude(d.size) * 0.5f; break;
    case peek::ShapeKind::Sphere: local = d.radius; break;
    case peek::ShapeKind::Capsule: local = std::max(d.height * 0.5f, d.radius); break;
    case peek::ShapeKind::Mesh: return std::numeric_limits<float>::infinity();
  }
  return (peek::Magnitude(d.center) + local) * scale;
}

bool Stale(const Index& index) {
  const peek::World& w = peek::World::Get();
  return index.frame != w.clock().frameCount || index.sceneLoads != w.sceneLoadCount() || index.world != w.serial();
}

void Rebuild(Index& index) {
  const peek::World& w = peek::World::Get();
  index.frame = w.clock().frameCount;
  index.sceneLoads = w.sceneLoadCount();
  index.world = w.serial();
  index.entries.clear();
  index.cells.clear();
  index.unbounded.clear();
  index.maxReach = 0.0f;
  w.ForEachComponent<peek::Collider>([&](peek::Collider& c) {
    if (!c.enabled() || !(index.mask & (1u << c.owner().layer))) return;
    index.entries.push_back({&c, ReachOf(c)});
  });
  std::sort(index.entries.begin(), index.entries.end(), [](const Entry& a, const Entry& b) {
    return a.collider->creationOrder() < b.collider->creationOrder();
  });
  if (index.entries.size() < kWalkBelow) return;
  for (std::uint32_t i = 0; i < index.entries.size(); ++i) {
    const Entry& e = index.entries[i];
    const peek::Vec3 p = e.collider->transform().position();
    if (!std::isfinite(e.reach) || !Placeable(p)) {
      index.unbounded.push_back(i);
      continue;
    }
    index.maxReach = std::max(index.maxReach, e.reach);
    index.cells.push_back({KeyOf(CellOf(p.x), CellOf(p.z)), i});
  }
  std::sort(index.cells.begin(), index.cells.end(), [](const CellEntry& a, const CellEntry& b) {
    return a.key != b.key ? a.key < b.key : a.entry < b.entry;
  });
}

Index& IndexFor(peek::LayerMask mask) {
  // Enemies of one game share one target mask; a few distinct masks are kept side by side.
  static std::vector<Index> indices;
  if (indices.capacity() == 0) indices.reserve(4);
  for (Index& i : indices)
    if (i.mask == mask) return i;
  indices.push_back({});
  indices.back().mask = mask;
  return indices.back();
}

// The exact test an overlap query makes, after a cheap distance check against the shape's reach.
void TestEntry(const Entry& e, const peek::Vec3& center, float radius, peek::LayerMask mask,
               std::vector<peek::Collider*>& out) {
  peek::Collider* c = e.collider.Get();
  if (!c || !c->isActiveAndEnabled() || !(mask & (1u << c->owner().layer))) return;
  // Beyond its reach the shape cannot touch the sphere (a mesh's reach is unbounded: always tested).
  if (peek::Distance(center, c->transform().position()) > radius + e.reach) return;
  if (c->TouchesSphere(center, radius)) out.push_back(c);
}

// The entries whose cells the sphere (grown by the largest reach and the move slack) can reach, in entry order.
// False when the sphere spans too many cells to be worth it.
bool GatherCandidates(Index& index, const peek::Vec3& center, float radius) {
  const float r = radius + index.maxReach + kMoveSlack;
  if (!Placeable(center) || !(r < kCellSize * kMaxCells)) return false;
  const std::int64_t x0 = CellOf(center.x - r), x1 = CellOf(center.x + r);
  const std::int64_t z0 = CellOf(center.z - r), z1 = CellOf(center.z + r);
  if ((x1 - x0 + 1) * (z1 - z0 + 1) > kMaxCells) return false;
  auto& out = index.candidates;
  out.clear();
  out.insert(out.end(), index.unbounded.begin(), index.unbounded.end());
  const auto byKey = [](const CellEntry& a, CellKey k) { return a.key < k; };
  for (std::int64_t cx = x0; cx <= x1; ++cx)
    for (std::int64_t cz = z0; cz <= z1; ++cz) {
      const CellKey key = KeyOf(cx, cz);
      for (auto it = std::lower_bound(index.cells.begin(), index.cells.end(), key, byKey);
           it != index.cells.end() && it->key == key; ++it)
        out.push_back(it->entry);
    }
  std::sort(out.begin(), out.end());
  return true;
}

}  // namespace

void Prepare(peek::LayerMask mask) {
  if (mask == 0) return;
  Index& index = IndexFor(mask);
  index.entries.reserve(64);
  index.cells.reserve(64);
  index.unbounded.reserve(16);
  index.candidates.reserve(64);
}

void Overlapping(const peek::Vec3& center, float radius, peek::LayerMask mask, std::vector<peek::Collider*>& out) {
  out.clear();
  if (mask == 0 || !(radius >= 0.0f)) return;
  Index& index = IndexFor(mask);
  if (Stale(index)) Rebuild(index);
  if (index.entries.size() >= kWalkBelow && GatherCandidates(index, center, radius)) {
    for (std::uint32_t i : index.candidates) TestEntry(index.entries[i], center, radius, mask, out);
    return;
  }
  for (const Entry& e : index.entries) TestEntry(e, center, radius, mask, out);
}

}  // namespace EnemyAI::TargetIndex
