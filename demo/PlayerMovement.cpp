// Keyboard movement and mouse turning of the demo player.
#include "demo/PlayerMovement.h"

#include "platform/anim/Animator.h"
#include "platform/core/Clock.h"
#include "platform/input/Input.h"
#include "platform/math/Rotation.h"
#include "platform/math/Scalar.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

using namespace peek;

// Moves and turns the demo player from input, once per physics step. OnCreate caches the
// components and the "gun" and "ball" children; the body and the gun are tested before use, so a
// player lacking one still runs the rest. Move and Turning act through the rigid body, while the
// gun's pitch is set straight on its transform.
void PlayerMovement::OnCreate() {
  anim = GetComponent<Animator>();
  playerRigidbody = GetComponent<Rigidbody>();
  if (Transform* g = transform().Find("gun")) gun = &g->owner();
  if (Transform* b = transform().Find("ball")) ball = &b->owner();
}

void PlayerMovement::OnPhysicsStep() {
  Move(Input::GetAxisRaw("Horizontal"), Input::GetAxisRaw("Vertical"));
  Turning();
  // Holding the right button lets the mouse ray through the player's own body.
  if (CapsuleCollider* capsule = GetComponent<CapsuleCollider>()) capsule->SetEnabled(!Input::GetMouseButton(1));
}

void PlayerMovement::Move(float h, float v) {
  Vec3 direction{h, 0.0f, v};
  // Normalizing keeps diagonals at the straight speed: (1, 0, 1) becomes about (0.707, 0, 0.707).
  // It also raises a partial axis value to full speed. Zero input has no direction and must not be
  // normalized.
  direction = Magnitude(direction) > kEpsilon ? glm::normalize(direction) : kZero3;
  const float speed = Input::GetKey("left shift") ? runSpeed : walkSpeed;
  movement = direction * speed * Time::deltaTime();
  if (Rigidbody* body = playerRigidbody.Get()) body->MovePosition(transform().position() + movement);
}

void PlayerMovement::Turning() {
  Camera* cam = Camera::main();
  if (!cam) return;
  const Ray ray = cam->ScreenPointToRay(Input::mousePosition());
  const std::optional<RaycastHit> hit = Physics::Raycast(ray.origin, ray.direction, camRayLength);
  // Without a usable point, the body and gun keep the aim they had.
  if (!hit || Distance(hit->point, transform().position()) < kMinAimDistance) return;
  SceneObject* g = gun.Get();
  Transform* muzzle = g ? g->transform().Find("muzzle") : nullptr;
  const Vec3 from = muzzle ? muzzle->position() : transform().position();
  const Vec3 d = hit->point - from;
  if (g) {
    // The full look rotation serves only to obtain the pitch; yaw and roll are then zeroed,
    // because the body does the turning.
    g->transform().SetLocalRotation(LookRotation(d, kUp));
    g->transform().SetLocalEulerAngles({g->transform().localEulerAngles().x, 0.0f, 0.0f});
  }
  // Dropping the height keeps the body upright; a point straight above or below leaves no heading,
  // so the turn is skipped.
  const Vec3 flat{d.x, 0.0f, d.z};
  if (Rigidbody* body = playerRigidbody.Get(); body && Magnitude(flat) > kEpsilon)
    body->MoveRotation(LookRotation(flat, kUp));
}
