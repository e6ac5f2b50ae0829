// Component enable state and shortcuts to the owner.
#include "platform/core/Component.h"

#include "platform/core/World.h"

namespace peek {

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name; }

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->live() && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (owner_ && owner_->live() && owner_->activeInHierarchy()) World::Get().OnComponentActivityChanged(*this, on);
}

}  // namespace peek
