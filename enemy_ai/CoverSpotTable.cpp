// The claimed cover spots and their cells.
#include "enemy_ai/CoverSpotTable.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/math/Scalar.h"

namespace EnemyAI {

namespace {
// Beyond this many cells a margin is answered by walking the entries instead.
constexpr std::int64_t kMaxCellsPerQuery = 64;
}  // namespace

// Keeps each claimed spot in a map by id and, when Bucketed accepts it, a second copy in the list
// of its ground cell. Set, Erase and Clear must change both together, with unbucketed_ counting
// the entries that have no cell. AnyOtherWithin reads the cells around a point, or walks the whole
// map when the cells can't answer cheaply. PrepareEntry and PrepareCells do the allocating ahead
// of time.
bool CoverSpotTable::Bucketed(const peek::Vec3& spot) {
  // Far-off or non-finite spots (no spot) are not placed in a cell: the walk answers for them.
  constexpr float kLimit = 1.0e7f;
  return std::fabs(spot.x) < kLimit && std::fabs(spot.z) < kLimit && std::isfinite(spot.y);
}

// Floor, not truncation, keeps cells equally wide across zero: 3 m gives cell 0 and -3 m gives
// cell -1, where truncation would put both in 0.
std::int64_t CoverSpotTable::CellOf(float coordinate) {
  return static_cast<std::int64_t>(std::floor(coordinate / kCellSize));
}

peek::Vec3 CoverSpotTable::Find(std::int32_t id) const {
  auto it = spots_.find(id);
  return it == spots_.end() ? peek::kNoPoint : it->second;
}

// Needs the spot as it was stored, since the cell is worked out from it again.
void CoverSpotTable::Unbucket(std::int32_t id, const peek::Vec3& spot) {
  if (!Bucketed(spot)) {
    --unbucketed_;
    return;
  }
  auto cell = cells_.find(KeyOf(CellOf(spot.x), CellOf(spot.z)));
  if (cell == cells_.end()) return;
  auto& ids = cell->second;
  auto at = std::find_if(ids.begin(), ids.end(), [id](const Claim& c) { return c.id == id; });
  // The last claim fills the gap, so removal shifts nothing and the order in a cell means nothing.
  if (at != ids.end()) {
    *at = ids.back();
    ids.pop_back();
  }
}

namespace {
constexpr std::size_t kSpareEntries = 256;
}  // namespace

void CoverSpotTable::PrepareEntry() {
  if (spareEntries_.size() >= kSpareEntries) return;
  if (spareEntries_.capacity() == 0) spareEntries_.reserve(kSpareEntries);
  // A map node can only be taken out of a map, so a throwaway map makes one; Set overwrites its
  // key and value.
  SpotMap maker;
  maker.emplace(0, peek::Vec3(0.0f));
  spareEntries_.push_back(maker.extract(maker.begin()));
  // Buckets for the spares too, so inserting them later causes no rehash.
  spots_.reserve(spots_.size() + spareEntries_.size());
}

void CoverSpotTable::Set(std::int32_t id, const peek::Vec3& spot) {
  auto it = spots_.find(id);
  bool added = false;
  if (it == spots_.end()) {
    if (spareEntries_.empty()) {
      it = spots_.try_emplace(id, spot).first;
    } else {
      SpotMap::node_type node = std::move(spareEntries_.back());
      spareEntries_.pop_back();
      node.key() = id;
      node.mapped() = spot;
      it = spots_.insert(std::move(node)).position;
    }
    added = true;
  }
  if (!added) {
    if (it->second == spot) return;
    // Must come before the new spot is stored, or the claim would be sought in the wrong cell.
    Unbucket(id, it->second);
    it->second = spot;
  }
  if (Bucketed(spot)) {
    cells_[KeyOf(CellOf(spot.x), CellOf(spot.z))].push_back({id, spot});
  } else {
    ++unbucketed_;
  }
}

void CoverSpotTable::Erase(std::int32_t id) {
  auto it = spots_.find(id);
  if (it == spots_.end()) return;
  Unbucket(id, it->second);
  // The capacity test keeps push_back from growing the vector; until PrepareEntry has reserved it,
  // erased nodes are simply freed.
  if (spareEntries_.size() < kSpareEntries && spareEntries_.size() < spareEntries_.capacity())
    spareEntries_.push_back(spots_.extract(it));
  else
    spots_.erase(it);
}

void CoverSpotTable::PrepareCells(const peek::Vec3& lo, const peek::Vec3& hi) {
  constexpr std::int64_t kMaxPreparedCells = 4096;
  constexpr std::size_t kClaimsPerCell = 8;
  if (!Bucketed(lo) || !Bucketed(hi)) return;
  const std::int64_t x0 = CellOf(lo.x), x1 = CellOf(hi.x), z0 = CellOf(lo.z), z1 = CellOf(hi.z);
  // 4096 cells are, for example, 64 by 64, a square of 512 m.
  if (x1 < x0 || z1 < z0 || (x1 - x0 + 1) * (z1 - z0 + 1) > kMaxPreparedCells) return;
  for (std::int64_t cx = x0; cx <= x1; ++cx)
    for (std::int64_t cz = z0; cz <= z1; ++cz) cells_[KeyOf(cx, cz)].reserve(kClaimsPerCell);
}

void CoverSpotTable::Clear() {
  spots_.clear();
  // Empties the lists but keeps the cells and their capacity.
  for (auto& [key, ids] : cells_) ids.clear();
  unbucketed_ = 0;
}

bool CoverSpotTable::AnyOtherByWalk(const peek::Vec3& spot, float margin, std::int32_t self) const {
  for (const auto& [id, claimed] : spots_) {
    if (id == self) continue;
    if (peek::Distance(claimed, spot) <= margin) return true;
  }
  return false;
}

bool CoverSpotTable::AnyOtherWithin(const peek::Vec3& spot, float margin, std::int32_t self) const {
  // Spots without a cell, and margins too wide for a few cells, get the walk over every entry.
  if (unbucketed_ > 0 && !(margin < std::numeric_limits<float>::infinity())) return AnyOtherByWalk(spot, margin, self);
  // The negated test also sends a NaN margin to the walk; the upper limit is 8 * 64 / 2 = 256 m.
  if (!Bucketed(spot) || !(margin >= 0.0f) || margin > kCellSize * kMaxCellsPerQuery / 2)
    return AnyOtherByWalk(spot, margin, self);
  const std::int64_t x0 = CellOf(spot.x - margin), x1 = CellOf(spot.x + margin);
  const std::int64_t z0 = CellOf(spot.z - margin), z1 = CellOf(spot.z + margin);
  // With x and z both 4, a margin of 20 spans cells -2 to 3, so 36 cells are searched; a margin of
  // 30 spans -4 to 4, and 81 cells are too many.
  if ((x1 - x0 + 1) * (z1 - z0 + 1) > kMaxCellsPerQuery) return AnyOtherByWalk(spot, margin, self);
  for (std::int64_t cx = x0; cx <= x1; ++cx)
    for (std::int64_t cz = z0; cz <= z1; ++cz) {
      auto cell = cells_.find(KeyOf(cx, cz));
      if (cell == cells_.end()) continue;
      for (const Claim& c : cell->second) {
        if (c.id == self) continue;
        // The cells cover a square and ignore height, so the distance still decides.
        if (peek::Distance(c.spot, spot) <= margin) return true;
      }
    }
  return false;
}

}  // namespace EnemyAI
