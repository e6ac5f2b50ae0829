// A small set of key names held in one vector: the input state's held, pressed and released keys. Emptying
// it keeps its room and each slot's string buffer, so the frames of play do not allocate for their keys.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace peek::input_detail {

class KeySet {
public:
  std::size_t count(std::string_view key) const { return Find(key) < size_ ? 1 : 0; }
  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  void insert(std::string_view key) {
    if (Find(key) < size_) return;
    if (size_ == slots_.size()) slots_.emplace_back();
    slots_[size_++].assign(key.data(), key.size());
  }
  void erase(std::string_view key) {
    const std::size_t i = Find(key);
    if (i >= size_) return;
    std::swap(slots_[i], slots_[size_ - 1]);
    --size_;
  }
  void clear() { size_ = 0; }

private:
  std::size_t Find(std::string_view key) const {
    for (std::size_t i = 0; i < size_; ++i)
      if (slots_[i] == key) return i;
    return size_;
  }
  std::vector<std::string> slots_;  // the first size_ hold the keys; the rest are kept for reuse
  std::size_t size_ = 0;
};

}  // namespace peek::input_detail
