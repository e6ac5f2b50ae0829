// Start-up of the physics service and registration of its component types.
#include "platform/physics/PhysicsModule.h"

#include <memory>

#include "platform/core/World.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsService.h"
#include "platform/physics/Rigidbody.h"

namespace peek {

namespace {
std::unique_ptr<PhysicsService> g_service;
}

bool InitPhysics(const PlatformOptions&, std::string*) {
  if (!g_service) {
    g_service = std::make_unique<PhysicsService>();
    PhysicsService::SetInstance(g_service.get());
  } else {
    g_service->Clear();  // records of a previous world, if any survived it
  }
  World::Get().AddService(g_service.get());
  Transform::SetChangeTracking(true);  // queries re-sync only what moved
  if (!TypeRegistry::Get().Find("BoxCollider")) {
    RegisterComponent<BoxCollider>("BoxCollider");
    RegisterComponent<SphereCollider>("SphereCollider");
    RegisterComponent<CapsuleCollider>("CapsuleCollider");
    RegisterComponent<MeshCollider>("MeshCollider");
    RegisterComponent<Rigidbody>("Rigidbody");
    RegisterComponent<CharacterJoint>("CharacterJoint");
  }
  return true;
}

void ShutdownPhysics() {
  if (!g_service) return;
  World::Get().RemoveService(g_service.get());
  Transform::SetChangeTracking(false);
  g_service->Clear();
  PhysicsService::SetInstance(nullptr);
  g_service.reset();
}

}  // namespace peek
