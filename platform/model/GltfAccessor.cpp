// Accessor reading: locating each element in its buffer view and converting its components.
#include "platform/model/GltfAccessor.h"

#include <algorithm>
#include <cstring>

namespace peek::gltf {

namespace {

// Where an accessor's elements lie: the first byte, the distance between elements, and their layout.
struct Layout {
  const unsigned char* first = nullptr;
  std::size_t stride = 0;
  // Zero marks a rejected accessor; the readers' loops then do not run, and first stays null.
  std::size_t count = 0;
  int components = 0;
  int componentType = 0;
  bool normalized = false;
};

// Copies the bytes because an element in a file buffer need not be aligned for T, and reading
// through a cast pointer would be undefined.
template <class T>
T Load(const unsigned char* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Returns double because it holds every 32-bit unsigned value exactly, while float is exact only
// up to 2^24; ReadUints depends on this for large indices.
double Component(const unsigned char* p, int type, bool normalized) {
  switch (type) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT: return Load<float>(p);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return normalized ? Load<std::uint8_t>(p) / 255.0 : Load<std::uint8_t>(p);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return normalized ? Load<std::uint16_t>(p) / 65535.0 : Load<std::uint16_t>(p);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: return Load<std::uint32_t>(p);
    // Signed types have one more negative step than positive: -128 / 127 is about -1.008, so the
    // result is held at -1.
    case TINYGLTF_COMPONENT_TYPE_BYTE: return normalized ? std::max(Load<std::int8_t>(p) / 127.0, -1.0) : Load<std::int8_t>(p);
    case TINYGLTF_COMPONENT_TYPE_SHORT: return normalized ? std::max(Load<std::int16_t>(p) / 32767.0, -1.0) : Load<std::int16_t>(p);
    default: return 0.0;
  }
}

// The accessor's layout, or none (count 0) when any index or range is out of its file.
Layout Locate(const tinygltf::Model& doc, int index) {
  if (index < 0 || index >= static_cast<int>(doc.accessors.size())) return {};
  const tinygltf::Accessor& a = doc.accessors[static_cast<std::size_t>(index)];
  if (a.bufferView < 0 || a.bufferView >= static_cast<int>(doc.bufferViews.size())) return {};
  const tinygltf::BufferView& view = doc.bufferViews[static_cast<std::size_t>(a.bufferView)];
  if (view.buffer < 0 || view.buffer >= static_cast<int>(doc.buffers.size())) return {};
  const std::vector<unsigned char>& data = doc.buffers[static_cast<std::size_t>(view.buffer)].data;
  const int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
  const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
  // The size helpers return a negative number for types they do not know. A count of 0 must stop
  // here too, because count - 1 below is unsigned and would wrap.
  if (components <= 0 || size <= 0 || a.count == 0) return {};
  const std::size_t element = static_cast<std::size_t>(components) * static_cast<std::size_t>(size);
  // A byteStride of 0 means the elements are tightly packed.
  const std::size_t stride = view.byteStride ? view.byteStride : element;
  const std::size_t start = view.byteOffset + a.byteOffset;
  // The last element needs only its own bytes, not a full stride: three float triples at stride 16
  // span 16 * 2 + 12 = 44 bytes, so an interleaved view may end right after them.
  const std::size_t span = stride * (a.count - 1) + element;
  // The elements have to fit both the view and the buffer behind it, and a stride shorter than an
  // element would make neighbours overlap.
  if (stride < element || view.byteOffset > data.size() || a.byteOffset + span > view.byteLength ||
      start + span > data.size())
    return {};
  return {data.data() + start, stride, a.count, components, a.componentType, a.normalized};
}

}  // namespace

// A rejected accessor comes back with width 0 and no values, so callers can test the width or
// count() instead of a separate error.
FloatRows ReadFloats(const tinygltf::Model& doc, int accessor) {
  const Layout at = Locate(doc, accessor);
  FloatRows rows;
  rows.width = at.components;
  rows.values.reserve(at.count * static_cast<std::size_t>(at.components));
  // An empty layout has component type 0, which has no size to look up.
  const int size = at.count ? tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(at.componentType)) : 0;
  // Values come out packed, without the stride's gaps. In float triples at stride 16, component 1
  // of element 2 is read at byte 2 * 16 + 1 * 4 = 36.
  for (std::size_t i = 0; i < at.count; ++i)
    for (int c = 0; c < at.components; ++c)
      rows.values.push_back(static_cast<float>(Component(at.first + i * at.stride + c * size, at.componentType, at.normalized)));
  return rows;
}

// width is set even when the component type is refused, so a four-component float accessor gives
// width 4 with an empty result. Callers must check the vector as well.
std::vector<std::uint32_t> ReadUints(const tinygltf::Model& doc, int accessor, int* width) {
  const Layout at = Locate(doc, accessor);
  if (width) *width = at.components;
  std::vector<std::uint32_t> out;
  const bool integral = at.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                        at.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ||
                        at.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
  // Floats and signed integers are refused rather than converted; a rejected layout, with
  // component type 0, also leaves here.
  if (!integral) return out;
  out.reserve(at.count * static_cast<std::size_t>(at.components));
  const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(at.componentType));
  // Normalisation is switched off whatever the accessor says, so a byte holding joint 3 stays 3
  // and does not become 3 / 255, which would truncate to 0.
  for (std::size_t i = 0; i < at.count; ++i)
    for (int c = 0; c < at.components; ++c)
      out.push_back(static_cast<std::uint32_t>(Component(at.first + i * at.stride + c * size, at.componentType, false)));
  return out;
}

}  // namespace peek::gltf
