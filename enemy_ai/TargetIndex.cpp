// The once-a-frame list of target colliders behind the senses.
#include "enemy_ai/TargetIndex.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/World.h"
#include "platform/math/Scalar.h"
#include "platform/physics/Collider.h"

namespace EnemyAI::TargetIndex {
namespace {

struct Entry {
  peek::Ref<peek::Collider> collider;
  float reach = 0.0f;  ///< metres from the collider's object position that its shape can extend to
};

struct Index {
  peek::LayerMask mask = 0;
  std::uint64_t frame = ~std::uint64_t{0};
  std::uint64_t sceneLoads = ~std::uint64_t{0};
  std::vector<Entry> entries;  // in physics creation order
};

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
  if (index.frame != w.clock().frameCount || index.sceneLoads != w.sceneLoadCount()) return true;
  if (index.entries.empty()) return true;  // cheap to rebuild, and a fresh world may have targets by now
  for (const Entry& e : index.entries)
    if (!e.collider) return true;  // a target went, or the world was replaced
  return false;
}

void Rebuild(Index& index) {
  const peek::World& w = peek::World::Get();
  index.frame = w.clock().frameCount;
  index.sceneLoads = w.sceneLoadCount();
  index.entries.clear();
  w.ForEachComponent<peek::Collider>([&](peek::Collider& c) {
    if (!c.enabled() || !(index.mask & (1u << c.owner().layer))) return;
    index.entries.push_back({&c, ReachOf(c)});
  });
  std::sort(index.entries.begin(), index.entries.end(), [](const Entry& a, const Entry& b) {
    return a.collider->creationOrder() < b.collider->creationOrder();
  });
}

Index& IndexFor(peek::LayerMask mask) {
  // Enemies of one game share one target mask; a few distinct masks are kept side by side.
  static std::vector<Index> indices;
  for (Index& i : indices)
    if (i.mask == mask) return i;
  indices.push_back({});
  indices.back().mask = mask;
  return indices.back();
}

}  // namespace

void Overlapping(const peek::Vec3& center, float radius, peek::LayerMask mask, std::vector<peek::Collider*>& out) {
  out.clear();
  if (mask == 0 || !(radius >= 0.0f)) return;
  Index& index = IndexFor(mask);
  if (Stale(index)) Rebuild(index);
  for (const Entry& e : index.entries) {
    peek::Collider* c = e.collider.Get();
    if (!c || !c->isActiveAndEnabled() || !(mask & (1u << c->owner().layer))) continue;
    // Beyond its reach the shape cannot touch the sphere (a mesh's reach is unbounded: always tested).
    if (peek::Distance(center, c->transform().position()) > radius + e.reach) continue;
    if (c->TouchesSphere(center, radius)) out.push_back(c);
  }
}

}  // namespace EnemyAI::TargetIndex
