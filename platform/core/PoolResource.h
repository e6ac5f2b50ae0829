// Polymorphic allocation with a pool that recycles freed blocks by size, as std::pmr's unsynchronized pool, also
// where the standard library has only the experimental polymorphic allocator and no pools (the browser build's).
// Containers of records created and ended in play take their nodes from here, so play allocates nothing once the
// pool has grown.
#pragma once

#if __has_include(<memory_resource>)
#include <memory_resource>
#include <unordered_map>
namespace peek::pmr {
using std::pmr::memory_resource;
using std::pmr::polymorphic_allocator;
using std::pmr::unordered_map;
using UnsynchronizedPool = std::pmr::unsynchronized_pool_resource;
}  // namespace peek::pmr
#else
#include <cstddef>
#include <experimental/memory_resource>
#include <experimental/unordered_map>
#include <utility>
#include <vector>
namespace peek::pmr {
using std::experimental::pmr::memory_resource;
using std::experimental::pmr::polymorphic_allocator;
using std::experimental::pmr::unordered_map;

// Blocks of each size class (powers of two from 8 bytes) are kept on a free list when released and handed out
// again; larger blocks go straight to the upstream resource. Not thread-safe, like the standard's unsynchronized
// pool. Memory goes back upstream when the pool is destroyed.
class UnsynchronizedPool : public memory_resource {
public:
  UnsynchronizedPool() = default;
  UnsynchronizedPool(const UnsynchronizedPool&) = delete;
  UnsynchronizedPool& operator=(const UnsynchronizedPool&) = delete;
  ~UnsynchronizedPool() override;

private:
  static constexpr std::size_t kClasses = 10;  // 8 bytes .. 4 KiB
  static constexpr std::size_t kBlocksPerChunk = 16;
  struct FreeBlock {
    FreeBlock* next;
  };
  void* do_allocate(std::size_t bytes, std::size_t align) override;
  void do_deallocate(void* p, std::size_t bytes, std::size_t align) override;
  bool do_is_equal(const memory_resource& other) const noexcept override { return this == &other; }
  static int ClassOf(std::size_t bytes, std::size_t align);

  FreeBlock* free_[kClasses] = {};
  std::vector<std::pair<void*, std::size_t>> chunks_;  // each chunk with its alignment
};
}  // namespace peek::pmr
#endif
