// The 32 named layers and the tags content may use.
// Built-in layers: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI"; content adds the rest.
#pragma once

#include <cstdint>
#include <string>
#include <initializer_list>
#include <string_view>

namespace peek {

using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr int kIgnoreRaycastLayer = 2;
// Every layer but "Ignore Raycast".
inline constexpr LayerMask kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

namespace Layers {
// Layer index of a name, or -1.
int NameToLayer(std::string_view name);
const std::string& LayerToName(int layer);
// Declares a layer name; false (and nothing changes) when index is out of 0..31 or taken by another name.
bool Define(int index, std::string_view name);
void ResetToBuiltIn();
// Mask of the named layers; unknown names are skipped.
LayerMask GetMask(std::initializer_list<std::string_view> names);
}  // namespace Layers

}  // namespace peek
