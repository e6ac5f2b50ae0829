// Layer name table.
#include "platform/core/Layers.h"

#include <array>

namespace peek::Layers {
namespace {
// Keeps one process-wide table of 32 layer names, built on first use, where an empty string marks
// a free slot. Lookups scan it, Define fills free slots, and GetMask turns names into bits.
std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}
}  // namespace

int NameToLayer(std::string_view name) {
  // An empty name would otherwise match the first free slot.
  if (name.empty()) return -1;
  auto& n = Names();
  for (int i = 0; i < 32; ++i)
    if (n[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

const std::string& LayerToName(int layer) {
  static const std::string none;
  if (layer < 0 || layer > 31) return none;
  return Names()[static_cast<std::size_t>(layer)];
}

bool Define(int index, std::string_view name) {
  if (index < 0 || index > 31 || name.empty()) return false;
  auto& slot = Names()[static_cast<std::size_t>(index)];
  // Repeating the same name at the same index succeeds.
  if (!slot.empty() && slot != name) return false;
  int existing = NameToLayer(name);
  // Keeps each name at one index, so lookup by name stays unambiguous.
  if (existing >= 0 && existing != index) return false;
  slot = std::string(name);
  return true;
}

void ResetToBuiltIn() {
  auto& n = Names();
  for (int i = 0; i < 32; ++i)
    if (i != 0 && i != 1 && i != 2 && i != 4 && i != 5) n[static_cast<std::size_t>(i)].clear();
}

LayerMask GetMask(std::initializer_list<std::string_view> names) {
  LayerMask m = 0;
  for (auto name : names) {
    int l = NameToLayer(name);
    // Skips -1, which is no valid shift; layers 2 and 5 give 4 | 32 = 36.
    if (l >= 0) m |= 1u << l;
  }
  return m;
}
}  // namespace peek::Layers
