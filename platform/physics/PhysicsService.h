// The physics service: owns the backend world, keeps it in step with the scene's colliders and bodies,
// steps it on the fixed physics step and delivers trigger and collision events after each step.
// Game code does not include this header; it uses Collider, Rigidbody and Physics.h.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/SceneObject.h"
#include "platform/core/Service.h"

namespace peek {

class CharacterJoint;
class Collider;
class Rigidbody;
struct PhysicsBackend;
struct BodyProxy;
struct ColliderProxy;
struct JointProxy;

class PhysicsService : public EngineService {
public:
  PhysicsService();
  ~PhysicsService() override;

  // The service of the running process, or nullptr before InitPhysics / after ShutdownPhysics.
  static PhysicsService* Instance();
  static void SetInstance(PhysicsService* s);

  // Drops every backend record (a new world was made); components keep working once re-enabled.
  void Clear();

  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void AddBody(Rigidbody& b);
  // reattach = false on destruction: the scene graph may be half torn down, so the body's colliders simply
  // become static instead of looking for a body further up.
  void RemoveBody(Rigidbody& b, bool reattach = true);
  void AddJoint(CharacterJoint& j);
  void RemoveJoint(CharacterJoint& j);
  // Pushes a body's settings (mass, kinematic, gravity, drag, locks) to the backend now.
  void ApplyBodySettings(Rigidbody& b);

  // Sync points. Watched: bodies and colliders that have moved before; full: every collider (also catches
  // shape edits on colliders that never moved), once per physics step.
  void SyncWatched();
  void SyncAll();
  // Before a query and between frame phases: the colliders and bodies under every transform changed since
  // the last sync (so a collider that code moved earlier in the frame is seen where it is now).
  void SyncForQuery();
  // Between frame phases: SyncForQuery, then the watched bodies and colliders (their shape edits).
  void SyncPhase();

  int Priority() const override { return -100; }  // before services that read poses
  void OnPhysicsStep(float stepSeconds) override;
  void OnSampleInput(float) override { SyncPhase(); }
  void OnAnimate(float) override { SyncPhase(); }
  void OnEndFrame() override;
  void OnSceneLoaded(const nlohmann::json& settings) override;

  PhysicsBackend& backend() { return *backend_; }

private:
  std::unique_ptr<PhysicsBackend> backend_;
  std::vector<Ref<SceneObject>> changed_;  // transforms changed since the last sync, reused between queries

  void SyncBodyPose(BodyProxy& bp);
  void SyncSubtree(SceneObject& o, std::uint64_t pass);
  void Watch(ColliderProxy& p);
  bool SyncCollider(ColliderProxy& p);
  void AttachCollider(ColliderProxy& p);
  void DetachCollider(ColliderProxy& p);
  void RebuildCompound(BodyProxy& bp);
  void ApplySettings(BodyProxy& bp);
  void InsertProxy(ColliderProxy& p);
  void WriteBackBodies();
  void SyncJoints();
  void DropConstraint(JointProxy& jp);
  BodyProxy* FindBodyFor(Collider& c) const;
};

}  // namespace peek
