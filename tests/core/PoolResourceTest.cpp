// The pool behind routine records: freed blocks come back for the next request of their size, blocks are aligned
// as asked, and a map of records allocated from it keeps its contents through growth and erasure.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "platform/core/PoolResource.h"

namespace peek {
namespace {

TEST(PoolResource, ReusesAFreedBlockOfTheSameSize) {
  pmr::UnsynchronizedPool pool;
  for (std::size_t bytes : {8u, 24u, 64u, 200u, 1000u}) {
    void* a = pool.allocate(bytes, 8);
    pool.deallocate(a, bytes, 8);
    void* b = pool.allocate(bytes, 8);
    EXPECT_EQ(a, b) << bytes << " bytes";
    pool.deallocate(b, bytes, 8);
  }
}

TEST(PoolResource, BlocksAreAlignedAndDistinct) {
  pmr::UnsynchronizedPool pool;
  std::set<void*> live;
  // Up to the fundamental alignment, which is what containers ask for.
  for (std::size_t align : {std::size_t{1}, std::size_t{4}, std::size_t{8}, alignof(std::max_align_t)}) {
    for (int i = 0; i < 40; ++i) {
      const std::size_t bytes = 1 + static_cast<std::size_t>(i) * 13;
      void* p = pool.allocate(bytes, align);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % align, 0u) << bytes << " bytes at " << align;
      EXPECT_TRUE(live.insert(p).second) << "handed out twice";
    }
  }
  EXPECT_EQ(live.size(), 160u);  // every block was live at once; the pool frees them all when it goes
}

TEST(PoolResource, MapOnThePoolKeepsItsRecords) {
  pmr::UnsynchronizedPool pool;
  pmr::unordered_map<std::uint64_t, std::string> map{&pool};
  for (std::uint64_t i = 0; i < 5000; ++i) map.emplace(i, std::to_string(i * 7));
  for (std::uint64_t i = 0; i < 5000; i += 2) map.erase(i);
  for (std::uint64_t i = 5000; i < 6000; ++i) map.emplace(i, std::to_string(i * 7));
  ASSERT_EQ(map.size(), 3500u);
  for (const auto& [key, value] : map) EXPECT_EQ(value, std::to_string(key * 7));
}

}  // namespace
}  // namespace peek
