// The cover spots the enemies have claimed, one entry per live controller, with the claimed spots also
// bucketed in square cells of the ground plane so "is another enemy's spot near this one?" looks only at
// the cells around the spot, not at every enemy of the scene.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/math/Types.h"

namespace EnemyAI {

class CoverSpotTable {
public:
  static constexpr float kCellSize = 8.0f;  ///< metres, the side of a cell of the ground plane

  // The spot of a controller; the no-point vector when it has no entry.
  peek::Vec3 Find(std::int32_t id) const;
  bool Contains(std::int32_t id) const { return spots_.count(id) != 0; }
  void Set(std::int32_t id, const peek::Vec3& spot);
  void Erase(std::int32_t id);
  void Clear();
  // Cells with room for a few claims each over the ground from lo to hi (x and z), so that claims there
  // allocate nothing; a ground too wide for it is left to be filled as claims come.
  void PrepareCells(const peek::Vec3& lo, const peek::Vec3& hi);
  // An entry made ahead for one more controller, so that its first Set allocates nothing (a few hundred
  // are kept, also those of controllers gone).
  void PrepareEntry();
  std::size_t size() const { return spots_.size(); }

  // Whether the spot of any controller other than `self` lies within `margin` (inclusive) of `spot`.
  bool AnyOtherWithin(const peek::Vec3& spot, float margin, std::int32_t self) const;

private:
  using CellKey = std::int64_t;
  static bool Bucketed(const peek::Vec3& spot);
  static CellKey KeyOf(std::int64_t cx, std::int64_t cz) { return (cx << 32) ^ (cz & 0xffffffff); }
  static std::int64_t CellOf(float coordinate);
  void Unbucket(std::int32_t id, const peek::Vec3& spot);
  bool AnyOtherByWalk(const peek::Vec3& spot, float margin, std::int32_t self) const;

  using SpotMap = std::unordered_map<std::int32_t, peek::Vec3>;
  SpotMap spots_;
  std::vector<SpotMap::node_type> spareEntries_;
  // Cells keep their lists when they empty, so claims moving over the same ground allocate nothing.
  struct Claim {
    std::int32_t id;
    peek::Vec3 spot;
  };
  std::unordered_map<CellKey, std::vector<Claim>> cells_;
  std::size_t unbucketed_ = 0;  // entries whose spot is not a finite point (no spot yet)
};

}  // namespace EnemyAI
