// Rigid bodies and events: trigger enter/stay/exit as a body passes through, collision enter on landing,
// position locks held against impulses and released without a jump, and body-owned colliders in hits.
#include <string>
#include <vector>

#include "tests/physics/PhysicsTestSupport.h"

namespace peek::test {
namespace {

using PhysicsBody = PhysicsFixture;

// Writes every trigger and collision event its object receives.
class EventRecorder : public Component {
public:
  // Entries stay in arrival order, so a test can check the sequence of events as well as their
  // presence.
  std::vector<std::string> events;
  void OnTriggerEnter(Collider& other) override { events.push_back("enter " + other.owner().name); }
  void OnTriggerStay(Collider& other) override { events.push_back("stay " + other.owner().name); }
  void OnTriggerExit(Collider& other) override { events.push_back("exit " + other.owner().name); }
  void OnCollisionEnter(const Collision& c) override {
    // The collision's object may be null; it is then logged as "?" rather than dereferenced.
    events.push_back("collide " + (c.object ? c.object->name : std::string("?")));
  }
};

// Phases in order, with repeated stays folded: "enter A", "stay A", "exit A".
std::vector<std::string> Fold(const std::vector<std::string>& events) {
  // Only adjacent equal entries merge: enter, stay, stay, exit becomes enter, stay, exit. A second
  // enter after an exit would still show, but two enters in a row would fold into one.
  std::vector<std::string> out;
  for (const auto& e : events)
    if (out.empty() || out.back() != e) out.push_back(e);
  return out;
}

// Gravity is off, so the ball keeps a straight path at the given velocity and the tests can work
// out its position from time alone.
SceneObject* MovingBall(const Vec3& pos, const Vec3& velocity) {
  SceneObject* ball = World::Get().CreateObject("Ball");
  ball->transform().SetPosition(pos);
  ball->AddComponent<SphereCollider>()->radius = 0.5f;
  auto* rb = ball->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetVelocity(velocity);
  return ball;
}

TEST_F(PhysicsBody, BodyThroughATriggerGetsEnterThenStaysThenExitOnBothSides) {
  SceneObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  auto* zoneLog = zone->AddComponent<EventRecorder>();
  SceneObject* ball = MovingBall({0, 0, -4}, {0, 0, 5});
  auto* ballLog = ball->AddComponent<EventRecorder>();
  // The value -1 means "not seen": if an event never arrives, the time checks below fail, as -1 is
  // far from both expected times.
  float enteredAt = -1.0f, exitedAt = -1.0f;
  for (int i = 0; i < 100; ++i) {
    // Remembering the log size before the step lets the loop below look only at events this step
    // added, so each gets the time of its own step.
    std::size_t before = ballLog->events.size();
    Steps(1);
    for (std::size_t k = before; k < ballLog->events.size(); ++k) {
      if (ballLog->events[k] == "enter Zone") enteredAt = Time::time();
      if (ballLog->events[k] == "exit Zone") exitedAt = Time::time();
    }
  }
  EXPECT_EQ(Fold(ballLog->events), (std::vector<std::string>{"enter Zone", "stay Zone", "exit Zone"}));
  EXPECT_EQ(Fold(zoneLog->events), (std::vector<std::string>{"enter Ball", "stay Ball", "exit Ball"}));
  // The ball's front reaches z = -1 after 2.5 m (0.5 s); its back leaves z = 1 after 5.5 m (1.1 s).
  EXPECT_NEAR(enteredAt, 0.5f, 0.021f);
  // Events can only be noticed at whole steps of 0.02 s, so the tolerance is just over one step.
  EXPECT_NEAR(exitedAt, 1.1f, 0.021f);
  // 100 steps are 2 s, which at 5 m/s takes the ball from z = -4 to z = 6 if nothing slows it.
  EXPECT_GT(ball->transform().position().z, 5.0f) << "a trigger does not stop a body";
}

// The crate spans z = 0 to 1, inside the zone's -1 to 1, so the shapes do overlap; neither object
// is given a Rigidbody here.
TEST_F(PhysicsBody, TwoStaticCollidersNeverReportTriggerEvents) {
  SceneObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  auto* log = zone->AddComponent<EventRecorder>();
  Box("Crate", {0, 0, 0.5f}, {1, 1, 1});
  Steps(5);
  EXPECT_TRUE(log->events.empty());
}

TEST_F(PhysicsBody, DisablingAColliderInsideATriggerSendsExit) {
  SceneObject* zone = Box("Zone", {0, 0, 0}, {4, 4, 4});
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  auto* log = zone->AddComponent<EventRecorder>();
  // The ball rests at the zone's centre with no gravity, so only disabling its collider can end
  // the overlap.
  SceneObject* ball = MovingBall({0, 0, 0}, {0, 0, 0});
  Steps(3);
  ball->GetComponent<SphereCollider>()->SetEnabled(false);
  Steps(2);
  EXPECT_EQ(Fold(log->events), (std::vector<std::string>{"enter Ball", "stay Ball", "exit Ball"}));
}

TEST_F(PhysicsBody, FallingBodyLandsWritesItsPoseBackAndReportsOneCollisionEnter) {
  // The floor's top face is at y = 0, so the 1 m crate comes to rest with its centre at y = 0.5.
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  auto* floorLog = World::Get().Find("Floor")->AddComponent<EventRecorder>();
  SceneObject* crate = World::Get().CreateObject("Crate");
  crate->transform().SetPosition({0, 3, 0});
  crate->AddComponent<BoxCollider>()->size = {1, 1, 1};
  auto* rb = crate->AddComponent<Rigidbody>();
  // Without rotation the crate lands flat and stays flat, which keeps the expected rest height at
  // half its size.
  rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
  auto* log = crate->AddComponent<EventRecorder>();
  Steps(10);
  EXPECT_LT(crate->transform().position().y, 3.0f - 0.1f) << "gravity moved the object's transform";
  Steps(150);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
  // The raw log is compared, not the folded one, so a second enter while the crate settles would
  // fail the test.
  EXPECT_EQ(log->events, (std::vector<std::string>{"collide Floor"}));
  EXPECT_EQ(floorLog->events, (std::vector<std::string>{"collide Crate"}));
  // A kinematic body is not moved by the simulation.
  rb->SetIsKinematic(true);
  crate->transform().SetPosition({0, 5, 0});
  Steps(20);
  EXPECT_FLOAT_EQ(crate->transform().position().y, 5.0f);
  rb->SetIsKinematic(false);
  Steps(10);
  EXPECT_LT(crate->transform().position().y, 5.0f);
}

TEST_F(PhysicsBody, PositionLockOnXAndZHoldsAgainstImpulsesAndReleasesWithoutAJump) {
  SceneObject* body = World::Get().CreateObject("Soldier");
  body->transform().SetPosition({1, 2, 3});
  body->AddComponent<CapsuleCollider>();
  auto* rb = body->AddComponent<Rigidbody>();
  // Y is not locked, and the checks compare all three coordinates, so gravity would spoil them.
  rb->SetUseGravity(false);
  rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
  using C = RigidbodyConstraints;
  // Both helpers change only the X and Z position bits of the current constraints; assigning the
  // position flags alone would drop the rotation lock.
  auto lockXZ = [&] { rb->SetConstraints(rb->constraints() | C::FreezePositionX | C::FreezePositionZ); };
  auto unlockXZ = [&] { rb->SetConstraints(rb->constraints() & ~(C::FreezePositionX | C::FreezePositionZ)); };

  lockXZ();
  rb->AddForce({10, 0, -10}, ForceMode::Impulse);
  Steps(25);
  ExpectNear(body->transform().position(), {1, 2, 3}, 1e-5f, "locked");
  ExpectNear(rb->velocity(), {0, 0, 0}, 1e-6f, "no velocity on locked axes");
  EXPECT_TRUE(HasAny(rb->constraints(), C::FreezeRotationY)) << "rotation locks left as they were";

  unlockXZ();
  Steps(25);
  ExpectNear(body->transform().position(), {1, 2, 3}, 1e-5f, "released: the blocked impulse is not replayed");

  rb->AddForce({5, 0, 0}, ForceMode::VelocityChange);
  Steps(10);  // 0.2 s at 5 m/s
  // VelocityChange ignores mass, so x goes from 1 to 1 + 5 * 0.2 = 2.
  EXPECT_NEAR(body->transform().position().x, 2.0f, 1e-3f);

  // The body is still moving at 5 m/s along X here, so the lock has to stop that motion as well as
  // block the new impulse along Z.
  lockXZ();
  Vec3 at = body->transform().position();
  rb->AddForce({0, 0, 50}, ForceMode::Impulse);
  Steps(25);
  ExpectNear(body->transform().position(), at, 1e-5f, "locked again where it stood");
  // The lock can be written as a field too (content, scripts): applied before the next step.
  unlockXZ();
  rb->AddForce({0, 0, 1}, ForceMode::VelocityChange);
  Steps(5);
  // 1 m/s over 5 steps of 0.02 s is about 0.1 m, twice the distance asked for.
  EXPECT_GT(body->transform().position().z, at.z + 0.05f);
}

TEST_F(PhysicsBody, ColliderOfABodyReportsTheBodysObjectWhicheverIsAddedFirst) {
  for (bool bodyFirst : {true, false}) {
    SCOPED_TRACE(bodyFirst ? "body first" : "collider first");
    // Each round starts from an empty world, so the first round's soldier and chest cannot be hit
    // in the second.
    World::Reset();
    InitPhysics(PlatformOptions{}, nullptr);
    SceneObject* soldier = World::Get().CreateObject("Soldier");
    SceneObject* chest = World::Get().CreateObject("Chest", soldier);
    chest->transform().SetLocalPosition({0, 1.2f, 0});
    soldier->transform().SetPosition({0, 0, 5});
    Rigidbody* rb = nullptr;
    if (bodyFirst) rb = soldier->AddComponent<Rigidbody>();
    auto* box = chest->AddComponent<BoxCollider>();
    box->size = {0.6f, 0.6f, 0.4f};
    // Here the collider already exists when the body arrives on its parent, so the body has to
    // take it over.
    if (!bodyFirst) rb = soldier->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    Physics::SyncTransforms();
    auto hit = Physics::Raycast({0, 1.2f, 0}, {0, 0, 1}, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, box);
    EXPECT_EQ(hit->rigidbody, rb);
    // The ray strikes the chest's box, yet the hit names the soldier, because the object reported
    // is the one that carries the body.
    EXPECT_EQ(hit->object, soldier);
    EXPECT_EQ(box->attachedRigidbody(), rb);
    // The box is centred at z = 5 and is 0.4 m deep, so its front face is at 4.8.
    EXPECT_NEAR(hit->distance, 4.8f, 1e-4f);
    // Without the body the collider reports its own object.
    rb->SetEnabled(false);
    // No step or explicit sync comes between disabling the body and this ray, so the query itself
    // must see the change.
    hit = Physics::Raycast({0, 1.2f, 0}, {0, 0, 1}, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, chest);
    EXPECT_EQ(hit->rigidbody, nullptr);
  }
}

TEST_F(PhysicsBody, KinematicBodyMovedByCodeIsSeenByTheNextQuery) {
  SceneObject* target = World::Get().CreateObject("Target");
  target->AddComponent<SphereCollider>()->radius = 0.5f;
  target->AddComponent<Rigidbody>()->SetIsKinematic(true);
  target->transform().SetPosition({0, 0, 4});
  EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.0f)->distance, 3.5f, 1e-4f);
  target->transform().SetPosition({0, 0, 9});
  // The surface is now at 9 - 0.5 = 8.5; a query still using the old pose would answer 3.5 again.
  // Nothing steps or syncs the world in between.
  EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.0f)->distance, 8.5f, 1e-4f);
}

}  // namespace
}  // namespace peek::test
