// Slot table behind weak references.
#include "platform/core/Handle.h"

namespace peek {

HandleTable& HandleTable::Get() {
  // Never destroyed: objects owned by other statics may outlive any destruction order we could pick.
  static HandleTable* table = new HandleTable();
  return *table;
}

std::uint32_t HandleTable::Acquire(Object* obj, std::uint32_t* generation) {
  std::uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back({});
    // Every slot may come free at once: the free list grows with the table, so a release never allocates.
    if (free_.capacity() < slots_.capacity()) free_.reserve(slots_.capacity());
  }
  slots_[slot].object = obj;
  *generation = slots_[slot].generation;
  return slot;
}

void HandleTable::Release(std::uint32_t slot) {
  if (slot >= slots_.size()) return;
  slots_[slot].object = nullptr;
  ++slots_[slot].generation;
  free_.push_back(slot);
}

Object::Object() { slot_ = HandleTable::Get().Acquire(this, &generation_); }
Object::~Object() { HandleTable::Get().Release(slot_); }

}  // namespace peek
