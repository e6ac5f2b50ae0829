// Our ray casts and sphere casts answer like bare Bullet on the same shapes: thousands of seeded random
// queries against a field of rotated boxes, spheres and capsules, each compared one by one with a bare
// btCollisionWorld holding the same shapes at the same poses (hit or miss, which collider, and the distance
// within 1e-3 m). Queries start outside every shape: a query that starts inside a collider ignores it here
// by design, where Bullet reports a hit at distance 0.
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/math/Rotation.h"
#include "tests/physics/PhysicsTestSupport.h"

namespace peek {
namespace {

struct Bare {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;

  void Add(std::unique_ptr<btCollisionShape> shape, const Vec3& pos, const Quat& rot) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape.get());
    btTransform xf(btQuaternion(rot.x, rot.y, rot.z, rot.w), btVector3(pos.x, pos.y, pos.z));
    o->setWorldTransform(xf);
    world.addCollisionObject(o.get());
    shapes.push_back(std::move(shape));
    objects.push_back(std::move(o));
  }
};

struct Answer {
  bool hit = false;
  int index = -1;  ///< which shape of the field
  float distance = 0.0f;
};

class PhysicsDifferentialTest : public test::PhysicsFixture {
protected:
  // A 40 x 10 x 40 m field: each shape made twice, as our collider and as a bare Bullet object.
  static constexpr int kShapes = 180;
  void MakeField(std::mt19937& rng) {
    std::uniform_real_distribution<float> x(-20.0f, 20.0f), y(0.0f, 10.0f), size(0.3f, 3.0f), angle(0.0f, 360.0f);
    for (int i = 0; i < kShapes; ++i) {
      const Vec3 pos{x(rng), y(rng), x(rng)};
      const Quat rot = Euler({angle(rng), angle(rng), angle(rng)});
      SceneObject* o = World::Get().CreateObject("Shape " + std::to_string(i));
      o->transform().SetPositionAndRotation(pos, rot);
      const Quat actual = o->transform().rotation();  // as our transform keeps it (normalised)
      Collider* c = nullptr;
      switch (i % 3) {
        case 0: {
          const Vec3 s{size(rng), size(rng), size(rng)};
          auto* box = o->AddComponent<BoxCollider>();
          box->size = s;
          c = box;
          auto shape = std::make_unique<btBoxShape>(btVector3(s.x, s.y, s.z) * 0.5f);
          bareBoxes.push_back(shape.get());
          bare.Add(std::move(shape), pos, actual);
          boxes.push_back({pos, actual, s * 0.5f});
          break;
        }
        case 1: {
          const float r = size(rng) * 0.5f;
          auto* sphere = o->AddComponent<SphereCollider>();
          sphere->radius = r;
          c = sphere;
          bare.Add(std::make_unique<btSphereShape>(r), pos, actual);
          spheres[i] = {pos, r};
          break;
        }
        default: {
          const float r = size(rng) * 0.3f, h = 2.0f * r + size(rng);
          const int axis = static_cast<int>(rng() % 3);
          auto* capsule = o->AddComponent<CapsuleCollider>();
          capsule->radius = r;
          capsule->height = h;
          capsule->direction = axis;
          c = capsule;
          std::unique_ptr<btCollisionShape> shape;
          if (axis == 0) shape = std::make_unique<btCapsuleShapeX>(r, h - 2.0f * r);
          else if (axis == 1) shape = std::make_unique<btCapsuleShape>(r, h - 2.0f * r);
          else shape = std::make_unique<btCapsuleShapeZ>(r, h - 2.0f * r);
          bare.Add(std::move(shape), pos, actual);
          break;
        }
      }
      indexOf[c] = i;
      indexOfBare[bare.objects.back().get()] = i;
    }
    Physics::SyncTransforms();
    bare.world.updateAabbs();
  }

  // A start point whose sphere of radius r (a point for a ray) touches nothing, and a unit direction.
  void RandomQuery(std::mt19937& rng, float r, Vec3* from, Vec3* dir) {
    std::uniform_real_distribution<float> x(-25.0f, 25.0f), y(-2.0f, 12.0f), u(-1.0f, 1.0f);
    do *from = {x(rng), y(rng), x(rng)};
    while (Physics::CheckSphere(*from, r + 1e-3f, kAllLayers));
    do *dir = {u(rng), u(rng), u(rng)};
    while (glm::length(*dir) < 0.1f);
    *dir = glm::normalize(*dir);
  }

  Answer Ours(const std::optional<RaycastHit>& h) const {
    if (!h) return {};
    return {true, indexOf.at(h->collider), h->distance};
  }

  Answer BareRay(const Vec3& f, const Vec3& dir) {
    const Vec3 t = f + dir * kLength;
    btVector3 from(f.x, f.y, f.z), to(t.x, t.y, t.z);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    bare.world.rayTest(from, to, cb);
    if (!cb.hasHit()) return {};
    return {true, indexOfBare.at(cb.m_collisionObject), cb.m_closestHitFraction * kLength};
  }

  Answer BareSweep(const Vec3& f, const Vec3& dir, float r) {
    const Vec3 t = f + dir * kLength;
    btSphereShape sphere(r);
    btTransform from(btQuaternion::getIdentity(), btVector3(f.x, f.y, f.z));
    btTransform to(btQuaternion::getIdentity(), btVector3(t.x, t.y, t.z));
    btCollisionWorld::ClosestConvexResultCallback cb(from.getOrigin(), to.getOrigin());
    bare.world.convexSweepTest(&sphere, from, to, cb);
    if (!cb.hasHit()) return {};
    return {true, indexOfBare.at(cb.m_hitCollisionObject), cb.m_closestHitFraction * kLength};
  }

  static constexpr float kLength = 60.0f;  ///< metres per query
  Bare bare;
  std::map<const Collider*, int> indexOf;
  std::map<int, std::pair<Vec3, float>> spheres;  ///< shape index -> centre, radius
  struct BoxPose {
    Vec3 pos;
    Quat rot;
    Vec3 half;
  };
  std::vector<BoxPose> boxes;
  std::vector<btBoxShape*> bareBoxes;

  // Bullet's boxes keep their outer size whatever the margin; the margin rounds their edges and corners
  // inwards. Rays are cast with Bullet's default 0.04 m margin: without one its ray test is not reliable on
  // boxes (it reports hits on boxes a ray passes by). Sphere sweeps are cast with no margin, which makes the
  // bare box the exact box that ours is; with the margin Bullet's sweeps pass inside the rounded edges.
  void SetBoxMargins(float margin) {
    for (btBoxShape* b : bareBoxes) b->setMargin(margin);
    bare.world.updateAabbs();
  }

  // Exact ray hit on box `shape` (slabs in the box's frame, in double); -1 for none.
  float ExactBox(const Vec3& from, const Vec3& dir, int shape) const {
    int which = -1;
    return ExactNearestBox(from, dir, &which, static_cast<std::size_t>(shape / 3));
  }
  // Exact nearest ray hit over the boxes (or only box `only`); -1 for none.
  float ExactNearestBox(const Vec3& from, const Vec3& dir, int* which, std::size_t only = SIZE_MAX) const {
    double best = -1.0;
    for (std::size_t k = 0; k < boxes.size(); ++k) {
      if (only != SIZE_MAX && k != only) continue;
      const Quat inv = glm::conjugate(boxes[k].rot);
      const glm::dvec3 o(inv * (from - boxes[k].pos)), d(inv * dir), h(boxes[k].half);
      double t0 = 0.0, t1 = kLength;
      bool hit = true;
      for (int a = 0; a < 3 && hit; ++a) {
        if (std::fabs(d[a]) < 1e-12) {
          hit = std::fabs(o[a]) <= h[a];
          continue;
        }
        double ta = (-h[a] - o[a]) / d[a], tb = (h[a] - o[a]) / d[a];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        hit = t0 <= t1;
      }
      if (hit && t0 > 0.0 && (best < 0.0 || t0 < best)) {
        best = t0;
        *which = static_cast<int>(k) * 3;  // boxes are every third shape
      }
    }
    return static_cast<float>(best);
  }
  std::map<const btCollisionObject*, int> indexOfBare;
};

// Where answers differ, and why:
// - Bullet's convex casts (its ray test against a convex shape, and every sphere sweep) are iterative: they
//   stop once the remaining gap falls under their convergence tolerance and report that moment, slightly
//   before contact. Ours solve the contact in closed form. So on the same shape Bullet may answer up to
//   kBulletEarly m sooner, never later; on spheres the test checks ours against the exact closed form.
// - A query that grazes a shape (passes within float rounding of its surface, or where Bullet's early stop
//   lands inside its tolerance) can hit it in one and miss it in the other, or two shapes hit within the
//   tolerance may be reported either way round. Bullet's ray test also reports some rays that pass a box's
//   or a capsule's edge closely as hits (the exact slab test on boxes finds no hit there): at most
//   kMaxOtherDifferences per kQueries, about 0.6 % for rays and 0.1 % for sphere casts in this field.
constexpr int kQueries = 3000;
constexpr float kDistanceTolerance = 1e-3f;
constexpr float kBulletEarly = 0.02f;    ///< metres
constexpr int kMaxOtherDifferences = 30;  ///< 1 %

std::string Describe(const char* kind, int q, const Answer& ours, const Answer& theirs) {
  auto one = [](const Answer& a) {
    static const char* kinds[] = {"box", "sphere", "capsule"};
    return a.hit ? std::string(kinds[a.index % 3]) + " " + std::to_string(a.index) + " at " + std::to_string(a.distance)
                 : std::string("a miss");
  };
  return std::string(kind) + " " + std::to_string(q) + ": ours " + one(ours) + ", Bullet " + one(theirs);
}

// Closed-form distance at which a sphere of radius r moving from `from` along unit `dir` touches the sphere
// (centre, radius); negative when it never does.
float ExactSphereContact(const Vec3& from, const Vec3& dir, float r, const Vec3& centre, float radius) {
  const Vec3 m = from - centre;
  const double R = static_cast<double>(radius) + r;
  const double b = glm::dot(glm::dvec3(m), glm::dvec3(dir));
  const double c = glm::dot(glm::dvec3(m), glm::dvec3(m)) - R * R;
  const double disc = b * b - c;
  if (c <= 0.0 || b > 0.0 || disc < 0.0) return -1.0f;
  return static_cast<float>(-b - std::sqrt(disc));
}

// A path that passes the sphere's centre at more than 0.99 of the contact radius: there the contact distance
// changes fast with the path's offset and float rounding alone moves it by millimetres.
bool Grazing(const Vec3& from, const Vec3& dir, float r, const std::pair<Vec3, float>& sphere) {
  const Vec3 m = sphere.first - from;
  const float offset = glm::length(m - dir * glm::dot(m, dir));
  return offset > 0.99f * (sphere.second + r);
}

TEST_F(PhysicsDifferentialTest, RaysAndSphereCastsAnswerLikeBareBullet) {
  struct Case {
    const char* kind;
    float radius;  ///< 0: a ray
  } cases[] = {{"ray", 0.0f}, {"sphere cast r=0.1", 0.1f}, {"sphere cast r=0.5", 0.5f}, {"sphere cast r=1.5", 1.5f}};
  std::mt19937 rng(20261230);
  MakeField(rng);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    SetBoxMargins(c.radius > 0.0f ? 0.0f : 0.04f);
    int same = 0, bulletEarly = 0, other = 0, hits = 0, exactChecked = 0;
    std::string shown;
    for (int q = 0; q < kQueries; ++q) {
      Vec3 from, dir;
      RandomQuery(rng, c.radius, &from, &dir);
      const Answer ours = c.radius > 0.0f ? Ours(Physics::SphereCast(from, c.radius, dir, kLength, kAllLayers))
                                          : Ours(Physics::Raycast(from, dir, kLength, kAllLayers));
      const Answer theirs = c.radius > 0.0f ? BareSweep(from, dir, c.radius) : BareRay(from, dir);
      hits += ours.hit ? 1 : 0;
      if (ours.hit && c.radius == 0.0f && ours.index % 3 == 0) {
        EXPECT_NEAR(ours.distance, ExactBox(from, dir, ours.index), 1e-4f + 2e-5f * ours.distance)
            << Describe(c.kind, q, ours, theirs);
        ++exactChecked;
      }
      if (ours.hit) {
        if (auto s = spheres.find(ours.index); s != spheres.end() && !Grazing(from, dir, c.radius, s->second)) {
          // Float rounding grows with the distance travelled: 1e-4 m plus 2e-5 of the distance.
          EXPECT_NEAR(ours.distance, ExactSphereContact(from, dir, c.radius, s->second.first, s->second.second),
                      1e-4f + 2e-5f * ours.distance)
              << Describe(c.kind, q, ours, theirs);
          ++exactChecked;
        }
      }
      const bool sameShape = ours.hit == theirs.hit && (!ours.hit || ours.index == theirs.index);
      const float early = ours.distance - theirs.distance;
      if (sameShape && std::fabs(early) <= kDistanceTolerance) {
        ++same;
      } else if (sameShape && early > 0.0f && early <= kBulletEarly) {
        ++bulletEarly;
      } else {
        ++other;
        if (other <= 10) {
          shown += Describe(c.kind, q, ours, theirs);
          int which = -1;
          if (c.radius == 0.0f) {
            const float exact = ExactNearestBox(from, dir, &which);
            shown += "; exact nearest box " + std::to_string(which) + " at " + std::to_string(exact);
          }
          shown += "\n";
        }
      }
    }
    EXPECT_LE(other, kMaxOtherDifferences) << shown;
    EXPECT_GT(hits, kQueries / 10) << "too few hits to compare";
    EXPECT_GT(exactChecked, 0);
    std::printf("%s: %d of %d queries hit; same answer %d, Bullet stops early %d, other differences %d\n%s", c.kind,
                hits, kQueries, same, bulletEarly, other, shown.c_str());
  }
}

}  // namespace
}  // namespace peek
