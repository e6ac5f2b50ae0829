// Reading a glTF accessor's elements out of its buffer, whatever the component type, with every offset
// checked against the buffer: a malformed file gives an empty result, never a read out of bounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/model/TinyGltf.h"

namespace peek::gltf {

// An accessor's elements as floats, `width` values each, row after row.
struct FloatRows {
  std::vector<float> values;
  int width = 0;
  std::size_t count() const { return width > 0 ? values.size() / static_cast<std::size_t>(width) : 0; }
  const float* Row(std::size_t i) const { return values.data() + i * static_cast<std::size_t>(width); }
};

// Integers normalised to [0, 1] or [-1, 1] where the accessor says so; empty when the index is -1 or the
// accessor does not fit its buffer.
FloatRows ReadFloats(const tinygltf::Model& doc, int accessor);
// Unsigned integers (indices, joint numbers), `width` values per element.
std::vector<std::uint32_t> ReadUints(const tinygltf::Model& doc, int accessor, int* width = nullptr);

}  // namespace peek::gltf
