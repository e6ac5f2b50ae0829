// Component enable state and shortcuts to the owner.
#include "platform/core/Component.h"

#include <typeindex>
#include <unordered_map>

#include "platform/core/World.h"

namespace peek {

// Numbers component classes in order of first sight and reports enable changes to the world. The
// new id is computed from the map's size before insertion, so the first class gets 1, and a known
// class keeps its number.
std::uint32_t ClassIdOf(const std::type_info& type) {
  static std::unordered_map<std::type_index, std::uint32_t> ids;
  auto [it, added] = ids.try_emplace(std::type_index(type), static_cast<std::uint32_t>(ids.size() + 1));
  return it->second;
}

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name; }

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->live() && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // On an inactive object only the flag changes, and the world is not told.
  if (owner_ && owner_->live() && owner_->activeInHierarchy()) World::Get().OnComponentActivityChanged(*this, on);
}

}  // namespace peek
