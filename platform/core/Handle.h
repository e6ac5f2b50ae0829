// Weak references: every scene object and component owns a slot in one table; a slot's generation changes
// when its owner is destroyed, so a reference taken before reads as none afterwards instead of dangling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace peek {

class Object;

class HandleTable {
public:
  static HandleTable& Get();
  // Returns the slot index for obj; *generation receives the slot's current generation.
  std::uint32_t Acquire(Object* obj, std::uint32_t* generation);
  void Release(std::uint32_t slot);
  bool IsLive(std::uint32_t slot, std::uint32_t generation) const {
    return slot < slots_.size() && slots_[slot].generation == generation && slots_[slot].object != nullptr;
  }
  Object* Lookup(std::uint32_t slot, std::uint32_t generation) const {
    return IsLive(slot, generation) ? slots_[slot].object : nullptr;
  }

private:
  struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

// Base of everything a reference can point at.
class Object {
public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::uint32_t HandleSlot() const { return slot_; }
  std::uint32_t HandleGeneration() const { return generation_; }

private:
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

// A weak reference to T. Reads as none (nullptr) once the target is destroyed.
template <class T>
class Ref {
public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {
    Reset(other.Get());
  }

  T* Get() const {
    return target_ && HandleTable::Get().IsLive(slot_, generation_) ? target_ : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

  void Reset(T* target = nullptr) {
    target_ = target;
    if (target) {
      const Object* o = target;
      slot_ = o->HandleSlot();
      generation_ = o->HandleGeneration();
    } else {
      slot_ = generation_ = 0;
    }
  }
  // The raw pointer without the liveness check, for remapping during cloning only.
  T* Unchecked() const { return target_; }

private:
  T* target_ = nullptr;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace peek
