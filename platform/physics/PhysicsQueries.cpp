// Ray casts, sphere casts and overlaps: the backend's broadphase finds candidate colliders, the exact
// tests of ShapeMath decide hits. Also the debug-line buffer and the global query settings.
#include <algorithm>
#include <cmath>

#include "platform/core/Clock.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsService.h"
#include "platform/physics/ShapeMath.h"
#include "platform/physics/bullet/BulletBackend.h"

namespace peek {

namespace sm = shape_math;

namespace {
constexpr float kFarDistance = 1e5f;  // metres: an infinite ray is cut here for the broadphase

// Yields null when no service is installed, which the queries below turn into an empty result.
// Otherwise pending transform changes are pushed into the broadphase first, so that candidates are
// found at their current poses.
PhysicsBackend* Backend() {
  PhysicsService* s = PhysicsService::Instance();
  if (!s) return nullptr;
  s->SyncForQuery();
  return &s->backend();
}

// Keeps the nearest hit among the triangles Bullet hands over, in the mesh's local space. Once a
// hit at distance 3 is held, later triangles are tested only up to 3; on a tie the earlier one
// stays.
struct TriangleSweep : btTriangleCallback {
  Vec3 o, dir;
  float r = 0.0f, maxT = 0.0f;
  std::optional<sm::LocalHit> best;
  void processTriangle(btVector3* tri, int, int) override {
    auto h = sm::RayTriangle(o, dir, FromBt(tri[0]), FromBt(tri[1]), FromBt(tri[2]), r, best ? best->t : maxT);
    if (h && (!best || h->t < best->t)) best = h;
  }
};

// Exact hit of a ray (r = 0) or swept sphere on one collider, in world space.
std::optional<RaycastHit> CastOne(const ColliderProxy& p, const Vec3& o, const Vec3& dir, float r, float maxT) {
  // The conjugate inverts a rotation only if the quaternion has unit length. No scale is applied
  // on the way into local space, so distances found there are world distances and h->t needs no
  // conversion.
  Quat inv = glm::conjugate(p.objRot);
  Vec3 lo = inv * (o - p.worldPos);
  Vec3 ld = inv * dir;
  std::optional<sm::LocalHit> h;
  switch (p.desc.kind) {
    case ShapeKind::Box: h = sm::RayRoundedBox(lo, ld, p.half, r, maxT); break;
    // Sweeping a sphere against a round shape equals casting a ray against that shape grown by r:
    // a 0.25 sphere against a 0.5 collider becomes a ray against radius 0.75.
    case ShapeKind::Sphere: h = sm::RaySphere(lo, ld, Vec3(0.0f), p.radius + r, maxT); break;
    case ShapeKind::Capsule: h = sm::RayCapsule(lo, ld, p.segA, p.segB, p.radius + r, maxT); break;
    case ShapeKind::Mesh: {
      auto* mesh = dynamic_cast<btBvhTriangleMeshShape*>(p.shape.get());
      if (!mesh) return std::nullopt;
      TriangleSweep cb;
      cb.o = lo;
      cb.dir = ld;
      cb.r = r;
      cb.maxT = maxT;
      btVector3 from = ToBt(lo), to = ToBt(lo + ld * maxT);
      // The box of half size r encloses the swept sphere and merely preselects triangles;
      // RayTriangle, given r in the callback, makes the decision.
      if (r > 0.0f) mesh->performConvexcast(&cb, from, to, btVector3(-r, -r, -r), btVector3(r, r, r));
      else mesh->performRaycast(&cb, from, to);
      h = cb.best;
      break;
    }
  }
  if (!h) return std::nullopt;
  RaycastHit hit;
  hit.distance = h->t;
  hit.normal = glm::normalize(p.objRot * h->normal);
  // The point at h->t is the sphere's centre at contact, so the surface point lies r further,
  // against the normal. With r = 0.5, a cast along +x from 0, t = 2 and normal -x, the centre is
  // at x = 2 and the point at 2.5.
  hit.point = o + dir * h->t - hit.normal * r;
  hit.collider = p.owner;
  hit.rigidbody = p.body ? p.body->owner : nullptr;
  hit.object = &HitObjectOf(p);
  return hit;
}

// Tests each candidate of the broadphase exactly and writes into the caller's vector, which must
// outlive the callback. With `all` off the vector holds at most one hit, the best so far.
struct CastCallback : btBroadphaseRayCallback {
  const PhysicsBackend* be = nullptr;
  Vec3 o, dir;
  float r = 0.0f, maxT = 0.0f;
  LayerMask mask = 0;
  QueryTriggers triggers = QueryTriggers::UseGlobal;
  bool all = false;
  std::vector<RaycastHit>& hits;

  explicit CastCallback(std::vector<RaycastHit>& out) : hits(out) {}

  bool process(const btBroadphaseProxy* proxy) override {
    const ColliderProxy* p = ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!p || !QueryAccepts(*be, *p, mask, triggers)) return true;
    // In nearest mode the best distance so far becomes the limit, so colliders behind it drop out
    // early.
    float limit = (!all && !hits.empty()) ? hits[0].distance : maxT;
    auto h = CastOne(*p, o, dir, r, limit);
    if (!h) return true;
    if (all) {
      // Equal distances go to the collider created first, so the winner does not depend on the
      // order in which the broadphase visits candidates.
      hits.push_back(*h);
    } else if (hits.empty() || h->distance < hits[0].distance ||
               (h->distance == hits[0].distance && h->collider->creationOrder() < hits[0].collider->creationOrder())) {
      hits.assign(1, *h);
    }
    return true;
  }
};

// Fills `out` (cleared first, its capacity kept) so that callers that reuse a vector allocate nothing.
void CastInto(const Vec3& origin, const Vec3& direction, float r, float maxDistance, LayerMask mask,
              QueryTriggers triggers, bool all, std::vector<RaycastHit>& out) {
  // Emptied before the checks, so a rejected query leaves no hits of an earlier one behind.
  out.clear();
  PhysicsBackend* be = Backend();
  float len = glm::length(direction);
  // The comparisons are negated so that NaN fails them too: `len > 1e-12f` is false for a NaN
  // length. The lower bound also keeps a zero direction out of the division below.
  if (!be || !(len > 1e-12f) || !(maxDistance >= 0.0f) || !(r >= 0.0f) || std::isnan(origin.x + origin.y + origin.z))
    return;
  CastCallback cb(out);
  cb.be = be;
  cb.o = origin;
  // With a unit direction, t is a distance in world units: (3, 0, 4) has length 5 and becomes
  // (0.6, 0, 0.8). The length passed in does not affect the reach.
  cb.dir = direction / len;
  cb.r = r;
  cb.maxT = std::min(maxDistance, kFarDistance);
  cb.mask = mask;
  cb.triggers = triggers;
  cb.all = all;
  // Bullet's ray walk reads these fields for its box tests, so they must be filled before rayTest.
  // For (0, -1, 0) the inverses are large, -1, large and the signs 0, 1, 0; the large value avoids
  // a division by zero.
  for (int i = 0; i < 3; ++i) {
    cb.m_rayDirectionInverse[i] = cb.dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / cb.dir[i];
    cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0.0f;
  }
  cb.m_lambda_max = cb.maxT;
  // The two corner vectors widen the ray by r on each side; without them, colliders touched only
  // by the sphere's rim would never become candidates.
  be->broadphase.rayTest(ToBt(origin), ToBt(origin + cb.dir * cb.maxT), cb, btVector3(-r, -r, -r),
                         btVector3(r, r, r));
  std::sort(cb.hits.begin(), cb.hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->creationOrder() < b.collider->creationOrder();
  });
}

std::vector<RaycastHit> Cast(const Vec3& origin, const Vec3& direction, float r, float maxDistance, LayerMask mask,
                             QueryTriggers triggers, bool all) {
  std::vector<RaycastHit> out;
  CastInto(origin, direction, r, maxDistance, mask, triggers, all, out);
  return out;
}

// The nearest hit only, through a buffer kept between calls: single-hit queries allocate nothing. Queries
// run on the main thread and never call back into one another, so one buffer serves them all.
std::vector<RaycastHit>& FirstHitBuffer() {
  static std::vector<RaycastHit> first;
  return first;
}

// The hit is copied out of the shared buffer, so the next query may overwrite the buffer without
// affecting the caller.
std::optional<RaycastHit> CastFirst(const Vec3& origin, const Vec3& direction, float r, float maxDistance,
                                    LayerMask mask, QueryTriggers triggers) {
  std::vector<RaycastHit>& first = FirstHitBuffer();
  CastInto(origin, direction, r, maxDistance, mask, triggers, false, first);
  if (first.empty()) return std::nullopt;
  return first[0];
}

// The callback has no return value with which to stop the walk, so triangles after the first touch
// are skipped by the flag.
struct TriangleTouch : btTriangleCallback {
  Vec3 c;
  float r2 = 0.0f;
  bool touched = false;
  void processTriangle(btVector3* tri, int, int) override {
    if (touched) return;
    Vec3 q = sm::ClosestPointOnTriangle(c, FromBt(tri[0]), FromBt(tri[1]), FromBt(tri[2]));
    touched = glm::dot(q - c, q - c) <= r2;
  }
};

// Works in the collider's local frame and compares squared distances, which saves a square root.
// Exact contact counts: radii 1 and 0.5 at distance 1.5 give 2.25 <= 2.25.
bool SphereTouches(const ColliderProxy& p, const Vec3& center, float r) {
  Vec3 lc = glm::conjugate(p.objRot) * (center - p.worldPos);
  switch (p.desc.kind) {
    case ShapeKind::Box: {
      Vec3 q = sm::ClosestPointOnBox(lc, p.half);
      return glm::dot(q - lc, q - lc) <= r * r;
    }
    case ShapeKind::Sphere: return glm::dot(lc, lc) <= (r + p.radius) * (r + p.radius);
    case ShapeKind::Capsule: {
      Vec3 q = sm::ClosestPointOnSegment(lc, p.segA, p.segB);
      return glm::dot(q - lc, q - lc) <= (r + p.radius) * (r + p.radius);
    }
    // A mesh is tested as a surface: a sphere wholly inside a closed mesh, reaching none of its
    // triangles, does not touch it.
    case ShapeKind::Mesh: {
      auto* mesh = dynamic_cast<btBvhTriangleMeshShape*>(p.shape.get());
      if (!mesh) return false;
      TriangleTouch cb;
      cb.c = lc;
      cb.r2 = r * r;
      mesh->processAllTriangles(&cb, ToBt(lc - Vec3(r)), ToBt(lc + Vec3(r)));
      return cb.touched;
    }
  }
  return false;
}

struct OverlapCallback : btBroadphaseAabbCallback {
  const PhysicsBackend* be = nullptr;
  Vec3 c;
  float r = 0.0f;
  LayerMask mask = 0;
  QueryTriggers triggers = QueryTriggers::UseGlobal;
  bool stopAtFirst = false;
  std::vector<const ColliderProxy*>& found;
  explicit OverlapCallback(std::vector<const ColliderProxy*>& out) : found(out) {}
  bool process(const btBroadphaseProxy* proxy) override {
    const ColliderProxy* p = ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (p && QueryAccepts(*be, *p, mask, triggers) && SphereTouches(*p, c, r)) found.push_back(p);
    // False asks the broadphase to stop. The answer stays right even if the walk goes on, because
    // the caller that sets stopAtFirst looks only at whether the list is empty.
    return !(stopAtFirst && !found.empty());
  }
};

// The colliders found, in a buffer kept between queries (the broadphase walk calls no game code, so one
// buffer serves every query). Valid until the next query.
std::vector<const ColliderProxy*>& OverlapBuffer() {
  static std::vector<const ColliderProxy*> found;
  return found;
}

const std::vector<const ColliderProxy*>& Overlap(const Vec3& center, float radius, LayerMask mask,
                                                 QueryTriggers triggers, bool first) {
  std::vector<const ColliderProxy*>& found = OverlapBuffer();
  found.clear();
  PhysicsBackend* be = Backend();
  if (!be || !(radius >= 0.0f) || std::isnan(center.x + center.y + center.z)) return found;
  OverlapCallback cb(found);
  cb.be = be;
  cb.c = center;
  cb.r = radius;
  cb.mask = mask;
  cb.triggers = triggers;
  cb.stopAtFirst = first;
  be->broadphase.aabbTest(ToBt(center - Vec3(radius)), ToBt(center + Vec3(radius)), cb);
  return found;
}
}  // namespace

// One slot is enough for a nearest hit, and an overlap lists a collider at most once, so the
// scene's collider count bounds the second buffer until more are added.
void ReserveQueryRoom(std::size_t colliders) {
  FirstHitBuffer().reserve(1);
  OverlapBuffer().reserve(colliders);
}

bool QueryAccepts(const PhysicsBackend& be, const ColliderProxy& p, LayerMask mask, QueryTriggers triggers) {
  int layer = p.owner->owner().layer;
  // The range is checked before the shift, since shifting by a negative amount or by 32 and more
  // is undefined. Layer 3 tests bit value 8.
  if (layer < 0 || layer > 31 || !(mask & (1u << layer))) return false;
  if (p.isTrigger) {
    if (triggers == QueryTriggers::Ignore) return false;
    if (triggers == QueryTriggers::UseGlobal && !be.queriesHitTriggers) return false;
  }
  return true;
}

// A hit on a collider that belongs to a body reports the body's object, which may be a parent of
// the one carrying the collider.
SceneObject& HitObjectOf(const ColliderProxy& p) { return p.body ? p.body->owner->owner() : p.owner->owner(); }

Transform* RaycastHit::transform() const { return object ? &object->transform() : nullptr; }

// Extents are half sizes and the faces count as inside: centre 0 with extent 1 covers -1 to 1.
bool Bounds::Contains(const Vec3& p) const {
  Vec3 d = glm::abs(p - center);
  return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

// Tests this collider alone, with the trigger rules of the other queries but no layer mask. A
// collider without a backend record touches nothing.
bool Collider::TouchesSphere(const Vec3& center, float radius, QueryTriggers triggers) const {
  PhysicsBackend* be = Backend();  // brings moved colliders up to date
  if (!be || !proxy_ || !(radius >= 0.0f) || std::isnan(center.x + center.y + center.z))
    return false;
  if (proxy_->isTrigger && (triggers == QueryTriggers::Ignore ||
                            (triggers == QueryTriggers::UseGlobal && !be->queriesHitTriggers)))
    return false;
  return SphereTouches(*proxy_, center, radius);
}

namespace Physics {

std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                                  QueryTriggers triggers) {
  return CastFirst(origin, direction, 0.0f, maxDistance, mask, triggers);
}

std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                                   QueryTriggers triggers) {
  return Cast(origin, direction, 0.0f, maxDistance, mask, triggers, true);
}

std::optional<RaycastHit> SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                                     LayerMask mask, QueryTriggers triggers) {
  return CastFirst(origin, direction, radius, maxDistance, mask, triggers);
}

std::vector<RaycastHit> SphereCastAll(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                                      LayerMask mask, QueryTriggers triggers) {
  return Cast(origin, direction, radius, maxDistance, mask, triggers, true);
}

// Reuses the caller's storage, so repeated casts into one vector stop allocating once it has grown
// enough.
void SphereCastAll(std::vector<RaycastHit>& out, const Vec3& origin, float radius, const Vec3& direction,
                   float maxDistance, LayerMask mask, QueryTriggers triggers) {
  CastInto(origin, direction, radius, maxDistance, mask, triggers, true, out);
}

void OverlapSphere(std::vector<Collider*>& out, const Vec3& center, float radius, LayerMask mask,
                   QueryTriggers triggers) {
  out.clear();
  for (const ColliderProxy* p : Overlap(center, radius, mask, triggers, false)) out.push_back(p->owner);
  // Sorting by creation order hides the broadphase's visiting order, which can change as objects
  // move.
  std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) { return a->creationOrder() < b->creationOrder(); });
}

std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, LayerMask mask, QueryTriggers triggers) {
  std::vector<Collider*> out;
  OverlapSphere(out, center, radius, mask, triggers);
  return out;
}

bool CheckSphere(const Vec3& center, float radius, LayerMask mask, QueryTriggers triggers) {
  return !Overlap(center, radius, mask, triggers, true).empty();
}

// Compares every collider and body record with its component, so it also picks up shape and
// trigger edits on objects whose transform did not change.
void SyncTransforms() {
  if (PhysicsService* s = PhysicsService::Instance()) s->SyncAll();
}

// Without a service this answers true, and the setter below then stores nothing.
bool queriesHitTriggers() {
  PhysicsService* s = PhysicsService::Instance();
  return !s || s->backend().queriesHitTriggers;
}

void SetQueriesHitTriggers(bool on) {
  if (PhysicsService* s = PhysicsService::Instance()) s->backend().queriesHitTriggers = on;
}

Vec3 gravity() {
  PhysicsService* s = PhysicsService::Instance();
  return s ? FromBt(s->backend().world.getGravity()) : Vec3(0.0f, -9.81f, 0.0f);
}

void SetGravity(const Vec3& g) {
  PhysicsService* s = PhysicsService::Instance();
  if (!s) return;
  s->backend().world.setGravity(ToBt(g));
  // Bullet keeps a gravity per body and its world setter passes over sleeping ones, so the bodies
  // are set here as well. This does not wake them, and bodies with gravity switched off are left
  // alone.
  for (auto& bp : s->backend().bodies)
    if (bp->owner->useGravity()) bp->body->setGravity(ToBt(g));
}

void DrawLine(const Vec3& from, const Vec3& to, const Color& color, float durationSeconds) {
  PhysicsService* s = PhysicsService::Instance();
  if (!s) return;
  auto& lines = s->backend().debugLines;
  // At the cap the line added first gives way, whatever time it has left.
  if (lines.size() >= kMaxDebugLines) lines.erase(lines.begin());
  // A negative duration counts as 0. Such a line expires at the current time and goes at the end
  // of the frame; one drawn at time 10 for 0.5 seconds expires at 10.5.
  lines.push_back({from, to, color, Time::time() + std::max(durationSeconds, 0.0f)});
}

// The direction is not normalised: its length is the length of the line drawn.
void DrawRay(const Vec3& from, const Vec3& direction, const Color& color, float durationSeconds) {
  DrawLine(from, from + direction, color, durationSeconds);
}

// The reference is to the live list, which later draws, clears and the end of the frame change.
// The static empty list keeps it valid when there is no service.
const std::vector<DebugLine>& DebugLines() {
  static const std::vector<DebugLine> kNone;
  PhysicsService* s = PhysicsService::Instance();
  return s ? s->backend().debugLines : kNone;
}

void ClearDebugLines() {
  if (PhysicsService* s = PhysicsService::Instance()) s->backend().debugLines.clear();
}

}  // namespace Physics
}  // namespace peek
