// The claimed-spot table's cell lookup answers what a walk over every claim answers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "enemy_ai/CoverSpotTable.h"
#include "platform/math/Scalar.h"

namespace {

using EnemyAI::CoverSpotTable;
using peek::Vec3;

struct Claimed {
  std::int32_t id;
  Vec3 spot;
  bool erased = false;
};

bool WalkAnswer(const std::vector<Claimed>& claims, const Vec3& spot, float margin, std::int32_t self) {
  for (const Claimed& c : claims)
    if (!c.erased && c.id != self && peek::Distance(c.spot, spot) <= margin) return true;
  return false;
}

TEST(CoverSpotTableTest, CellLookupAgreesWithAWalkOverEveryClaim) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> coord(-40.0f, 40.0f);
  CoverSpotTable table;
  std::vector<Claimed> claims;
  // Spots on cell corners and edges (multiples of the cell size), scattered ones, and controllers without one.
  for (std::int32_t id = 0; id < 120; ++id) {
    Vec3 spot;
    if (id % 10 == 0) {
      spot = peek::kNoPoint;
    } else if (id % 3 == 0) {
      spot = {CoverSpotTable::kCellSize * std::round(coord(rng) / 8.0f), 0.0f,
              CoverSpotTable::kCellSize * std::round(coord(rng) / 8.0f)};
    } else {
      spot = {coord(rng), coord(rng) * 0.05f, coord(rng)};
    }
    table.Set(id, spot);
    claims.push_back({id, spot, false});
  }
  // Moves and removals keep the cells in step with the entries.
  for (std::int32_t id = 1; id < 120; id += 7) {
    const Vec3 moved{coord(rng), 0.0f, coord(rng)};
    table.Set(id, moved);
    claims[static_cast<std::size_t>(id)].spot = moved;
  }
  for (std::int32_t id = 5; id < 120; id += 11) {
    table.Erase(id);
    claims[static_cast<std::size_t>(id)].erased = true;
  }
  const float margins[] = {0.0f, 0.5f, 2.0f, 7.99f, 8.0f, 20.0f, 300.0f, 1e6f,
                           std::numeric_limits<float>::infinity(), -1.0f};
  int nearAnswers = 0;
  for (float margin : margins) {
    for (int q = 0; q < 200; ++q) {
      // Half the queries stand on a claimed spot (the caller's own, or another's).
      const Claimed& at = claims[static_cast<std::size_t>(q) % claims.size()];
      const Vec3 spot = q % 2 ? Vec3{coord(rng), 0.0f, coord(rng)} : at.spot;
      const std::int32_t self = q % 4 == 0 ? at.id : static_cast<std::int32_t>(q % 120);
      const bool expected = WalkAnswer(claims, spot, margin, self);
      nearAnswers += expected;
      ASSERT_EQ(table.AnyOtherWithin(spot, margin, self), expected)
          << "margin " << margin << " query " << q << " at " << spot.x << "," << spot.z;
    }
  }
  EXPECT_GT(nearAnswers, 0);
  EXPECT_LT(nearAnswers, 2000);
}

TEST(CoverSpotTableTest, ClearedTableHoldsNoClaims) {
  CoverSpotTable table;
  table.Set(1, {0, 0, 0});
  table.Set(2, peek::kNoPoint);
  table.Clear();
  EXPECT_EQ(table.size(), 0u);
  EXPECT_FALSE(table.AnyOtherWithin({0, 0, 0}, std::numeric_limits<float>::infinity(), 3));
  table.Set(4, {1, 0, 1});
  EXPECT_TRUE(table.AnyOtherWithin({1, 0, 2}, 1.0f, 3));
  EXPECT_TRUE(peek::IsNoPoint(table.Find(1)));
}

}  // namespace
