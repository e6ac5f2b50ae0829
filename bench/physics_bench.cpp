// Physics query cost against 1,000 static boxes: our queries beside the same query made on bare Bullet
// (a collision world holding the same boxes) in the same run.
#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsModule.h"

namespace {

using namespace peek;

constexpr int kBoxes = 1000;

// The centre and full edge lengths of a box, in metres.
struct BoxSpec {
  Vec3 pos, size;
};

// The seed is fixed, so both scenes get exactly the same boxes on every run.
std::vector<BoxSpec> Layout() {
  std::vector<BoxSpec> out;
  std::uint32_t s = 12345;
  auto next = [&s] {
    // The unsigned arithmetic wraps at 32 bits by design. The top 24 bits divided by 2^24 fit a
    // float exactly and give a value from 0 up to but not including 1. The first draw is about
    // 0.0204, which puts the first box at x = -95.9.
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
  };
  // Braced lists are evaluated left to right, so the draws go to x, y, z and then the sizes in a
  // fixed order. Adding or moving a draw changes every box after it.
  for (int i = 0; i < kBoxes; ++i)
    out.push_back({{next() * 200.0f - 100.0f, next() * 4.0f, next() * 200.0f - 100.0f},
                   {0.5f + next() * 2.0f, 0.5f + next() * 3.0f, 0.5f + next() * 2.0f}});
  return out;
}

// Parallel arrays: from[i] and dir[i] make up one ray.
struct Rays {
  std::vector<Vec3> from, dir;
};

Rays MakeRays() {
  Rays r;
  std::uint32_t s = 777;
  auto next = [&s] {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
  };
  // The count must stay at 256, because the benchmarks pick a ray with i & 255.
  for (int i = 0; i < 256; ++i) {
    r.from.push_back({next() * 200.0f - 100.0f, 1.0f + next() * 2.0f, next() * 200.0f - 100.0f});
    float a = next() * 6.2831853f;
    // A horizontal unit vector, so multiplying it by the range gives a distance in metres. An
    // angle of 0 points along +z.
    r.dir.push_back({std::sin(a), 0.0f, std::cos(a)});
  }
  return r;
}

constexpr float kRange = 60.0f;  // metres per query

struct OurScene {
  OurScene() {
    World::Reset();
    InitPhysics(PlatformOptions{}, nullptr);
    for (const BoxSpec& b : Layout()) {
      SceneObject* o = World::Get().CreateObject("Box");
      o->transform().SetPosition(b.pos);
      o->AddComponent<BoxCollider>()->size = b.size;
    }
    // Called once after all boxes are placed, so this work falls outside the timed loops.
    Physics::SyncTransforms();
  }
};

struct BareScene {
  // Declaration order matters: the dispatcher takes the configuration, and the world takes all
  // three members above it, so they must be constructed first.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  std::vector<std::unique_ptr<btBoxShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  BareScene() {
    for (const BoxSpec& b : Layout()) {
      // Bullet takes half extents, hence the 0.5. Each shape has its own heap allocation because
      // the collision object keeps a raw pointer to it, which must stay valid when the vector
      // grows.
      shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(shapes.back().get());
      btTransform xf;
      xf.setIdentity();
      xf.setOrigin(btVector3(b.pos.x, b.pos.y, b.pos.z));
      // Set before the object is added, since the world computes the object's broadphase bounds
      // from its transform at that point.
      o->setWorldTransform(xf);
      world.addCollisionObject(o.get());
      objects.push_back(std::move(o));
    }
    world.updateAabbs();
  }
};

void BM_Raycast_Ours(benchmark::State& state) {
  OurScene scene;
  Rays rays = MakeRays();
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    // The mask cycles through the 256 prepared rays without a division.
    auto h = Physics::Raycast(rays.from[i & 255], rays.dir[i & 255], kRange, kAllLayers);
    hits += h.has_value();
    ++i;
  }
  // After the loop i equals the number of queries run, so this is the share of rays that hit.
  // Close values in the bare variant show that both sides do the same work.
  state.counters["hit%"] = 100.0 * static_cast<double>(hits) / static_cast<double>(i);
}
BENCHMARK(BM_Raycast_Ours);

// The same ray casts with some object (not a collider) moved before every query, as happens when
// characters move between the queries of one frame: each query then re-checks the colliders' poses.
void BM_Raycast_Ours_AfterAMove(benchmark::State& state) {
  OurScene scene;
  Rays rays = MakeRays();
  SceneObject* mover = World::Get().CreateObject("Mover");
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    // x cycles through 0 to 7, so each pass writes a different position from the one before. The
    // mover has no collider and cannot change what the rays hit.
    mover->transform().SetPosition(Vec3(static_cast<float>(i & 7), 0.0f, 0.0f));
    auto h = Physics::Raycast(rays.from[i & 255], rays.dir[i & 255], kRange, kAllLayers);
    hits += h.has_value();
    ++i;
  }
  state.counters["hit%"] = 100.0 * static_cast<double>(hits) / static_cast<double>(i);
}
BENCHMARK(BM_Raycast_Ours_AfterAMove);

void BM_Raycast_Bare(benchmark::State& state) {
  BareScene scene;
  Rays rays = MakeRays();
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    const Vec3& f = rays.from[i & 255];
    // Bullet takes two end points instead of a direction and a range.
    Vec3 t = f + rays.dir[i & 255] * kRange;
    btVector3 from(f.x, f.y, f.z), to(t.x, t.y, t.z);
    // Made anew for each query because it stores the closest hit so far; a reused one would ignore
    // any hit farther away than an earlier one.
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    scene.world.rayTest(from, to, cb);
    hits += cb.hasHit();
    ++i;
  }
  state.counters["hit%"] = 100.0 * static_cast<double>(hits) / static_cast<double>(i);
}
BENCHMARK(BM_Raycast_Bare);

void BM_SphereCast_Ours(benchmark::State& state) {
  OurScene scene;
  Rays rays = MakeRays();
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    auto h = Physics::SphereCast(rays.from[i & 255], 0.3f, rays.dir[i & 255], kRange, kAllLayers);
    hits += h.has_value();
    ++i;
  }
  state.counters["hit%"] = 100.0 * static_cast<double>(hits) / static_cast<double>(i);
}
BENCHMARK(BM_SphereCast_Ours);

void BM_SphereCast_Bare(benchmark::State& state) {
  BareScene scene;
  Rays rays = MakeRays();
  // The shape is built once, outside the loop, so only the sweep and its setup are timed.
  btSphereShape sphere(0.3f);
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    const Vec3& f = rays.from[i & 255];
    Vec3 t = f + rays.dir[i & 255] * kRange;
    btTransform a, b;
    // A default btTransform is uninitialised, so the rotation has to be set before the origin is
    // filled in.
    a.setIdentity();
    b.setIdentity();
    a.setOrigin(btVector3(f.x, f.y, f.z));
    b.setOrigin(btVector3(t.x, t.y, t.z));
    btCollisionWorld::ClosestConvexResultCallback cb(a.getOrigin(), b.getOrigin());
    scene.world.convexSweepTest(&sphere, a, b, cb);
    hits += cb.hasHit();
    ++i;
  }
  state.counters["hit%"] = 100.0 * static_cast<double>(hits) / static_cast<double>(i);
}
BENCHMARK(BM_SphereCast_Bare);

void BM_OverlapSphere_Ours(benchmark::State& state) {
  OurScene scene;
  Rays rays = MakeRays();
  std::size_t i = 0, found = 0;
  for (auto _ : state) {
    found += Physics::OverlapSphere(rays.from[i & 255], 5.0f).size();
    ++i;
  }
  // The average number of results per query, not a percentage.
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(i);
}
BENCHMARK(BM_OverlapSphere_Ours);

// Bullet calls this once per contact point, so n counts points rather than distinct objects.
struct CountContacts : btCollisionWorld::ContactResultCallback {
  int n = 0;
  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper*,
                           int, int) override {
    ++n;
    return 0;
  }
};

void BM_OverlapSphere_Bare(benchmark::State& state) {
  BareScene scene;
  Rays rays = MakeRays();
  btSphereShape sphere(5.0f);
  // The probe is never added to the world. contactTest takes it directly and works from its
  // current transform, so moving it needs no broadphase update.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  std::size_t i = 0, found = 0;
  for (auto _ : state) {
    const Vec3& c = rays.from[i & 255];
    btTransform xf;
    xf.setIdentity();
    xf.setOrigin(btVector3(c.x, c.y, c.z));
    probe.setWorldTransform(xf);
    // A new counter for each query, so n starts from 0 and the sum in found stays correct.
    CountContacts cb;
    scene.world.contactTest(&probe, cb);
    found += static_cast<std::size_t>(cb.n);
    ++i;
  }
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(i);
}
BENCHMARK(BM_OverlapSphere_Bare);

}  // namespace

BENCHMARK_MAIN();
