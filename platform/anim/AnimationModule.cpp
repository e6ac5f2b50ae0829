// Start-up of the animation service and registration of the Animator component.
#include "platform/anim/AnimationModule.h"

#include <memory>

#include "platform/anim/AnimationService.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/HumanSkeleton.h"
#include "platform/core/World.h"
#include "platform/core/TypeRegistry.h"

namespace peek {

namespace {
std::unique_ptr<AnimationService> g_service;
}

bool InitAnimation(const PlatformOptions&, std::string*) {
  if (!g_service) g_service = std::make_unique<AnimationService>();
  if (!World::Get().FindService<AnimationService>()) g_service->Clear();  // a fresh world: drop the old one's
  World::Get().AddService(g_service.get());
  RegisterComponent<Animator>("Animator");
  return true;
}

void ShutdownAnimation() {
  if (!g_service) return;
  World::Get().RemoveService(g_service.get());
  g_service.reset();
  AnimatorController::ClearCache();
  HumanSkeleton::ClearCache();
}

}  // namespace peek
