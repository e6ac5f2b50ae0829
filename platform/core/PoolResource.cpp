// The block pool used where the standard library has no pool resource (see PoolResource.h).
#include "platform/core/PoolResource.h"

#if !__has_include(<memory_resource>)
#include <new>

namespace peek::pmr {

int UnsynchronizedPool::ClassOf(std::size_t bytes, std::size_t align) {
  std::size_t size = 8;
  if (bytes < align) bytes = align;
  for (int c = 0; c < static_cast<int>(kClasses); ++c, size *= 2)
    if (bytes <= size) return align <= size ? c : -1;
  return -1;
}

void* UnsynchronizedPool::do_allocate(std::size_t bytes, std::size_t align) {
  const int c = ClassOf(bytes, align);
  if (c < 0) return ::operator new(bytes, std::align_val_t(align));
  if (!free_[c]) {
    // A chunk of blocks of this class, each aligned to its own size (a power of two).
    const std::size_t size = std::size_t{8} << c;
    char* chunk = static_cast<char*>(::operator new(size * kBlocksPerChunk, std::align_val_t(size)));
    chunks_.emplace_back(chunk, size);
    for (std::size_t i = kBlocksPerChunk; i-- > 0;) {
      FreeBlock* b = reinterpret_cast<FreeBlock*>(chunk + i * size);
      b->next = free_[c];
      free_[c] = b;
    }
  }
  FreeBlock* b = free_[c];
  free_[c] = b->next;
  return b;
}

void UnsynchronizedPool::do_deallocate(void* p, std::size_t bytes, std::size_t align) {
  const int c = ClassOf(bytes, align);
  if (c < 0) {
    ::operator delete(p, std::align_val_t(align));
    return;
  }
  FreeBlock* b = static_cast<FreeBlock*>(p);
  b->next = free_[c];
  free_[c] = b;
}

UnsynchronizedPool::~UnsynchronizedPool() {
  for (const auto& [chunk, align] : chunks_) ::operator delete(chunk, std::align_val_t(align));
}

}  // namespace peek::pmr
#endif
