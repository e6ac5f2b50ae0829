// Cover spots: generation around the cover objects and the best-spot query.
#include "enemy_ai/CoverLookup.h"

#include <algorithm>
#include <cmath>

#include "enemy_ai/StateController.h"
#include "platform/core/World.h"
#include "platform/math/Scalar.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

using namespace peek;

namespace EnemyAI {

namespace {

void CollectCoversOnLayers(SceneObject& o, LayerMask mask, std::vector<SceneObject*>& out) {
  if (!o.activeInHierarchy()) return;
  if ((mask & (1u << o.layer)) != 0) out.push_back(&o);
  for (Transform* child : o.transform().children()) CollectCoversOnLayers(child->owner(), mask, out);
}

// The cosine of an angle in degrees, for comparing angles without an arccosine per spot.
float CoverConeCos(float degrees) { return std::cos(Clamp(degrees, 0.0f, 180.0f) * kDegToRad); }

// Same answer as TargetInPath, with the cone's cosine computed once per query.
bool TargetInPathCos(const Vec3& origin, const Vec3& spot, const Vec3& target, float cosAngle) {
  const Vec3 toTarget = target - origin;
  const Vec3 toSpot = spot - origin;
  const float targetSq = glm::dot(toTarget, toTarget);
  const float spotSq = glm::dot(toSpot, toSpot);
  if (targetSq > spotSq) return false;
  const float denom = std::sqrt(targetSq * spotSq);
  if (denom < 1e-15f) return true;  // a zero direction makes the angle 0
  return glm::dot(toTarget, toSpot) / denom >= cosAngle;
}

}  // namespace

std::int32_t CoverLookup::IdentityOf(const SceneObject& cover) {
  return static_cast<std::int32_t>(cover.HandleSlot() & 0x7FFFFFFFu);
}

std::vector<SceneObject*> CoverLookup::GetObjectsInLayerMask(LayerMask layerMask) {
  std::vector<SceneObject*> out;
  for (SceneObject* root : World::Get().Roots()) CollectCoversOnLayers(*root, layerMask, out);
  return out;
}

// The buffers PrepareStorage makes, for the scene load and mask they were made for.
struct CoverLookup::Prepared {
  std::uint64_t sceneLoad = 0;
  LayerMask mask = 0;
  bool ready = false;
  std::vector<std::vector<Vec3>> allCoverSpots;
  std::vector<Ref<SceneObject>> covers;
  std::vector<std::int32_t> coverHashCodes;
  std::vector<Vec3> spotCentre;
  std::vector<float> spotRadius;
  std::vector<Candidate> filteredSpots;
  std::vector<SceneObject*> coverObjects, roots;
  std::vector<Collider*> colliders;
  bool anyCover = false;
  Vec3 coverLo{0.0f}, coverHi{0.0f};
};

CoverLookup::Prepared& CoverLookup::PreparedStorage() {
  static Prepared prepared;
  return prepared;
}

void CoverLookup::PrepareStorage(LayerMask coverMask) {
  World& world = World::Get();
  Prepared& p = PreparedStorage();
  if (p.ready && p.sceneLoad == world.sceneLoadCount() && p.mask == coverMask) return;
  // Every cover object on the mask, active or not: which of them are active when the spots are made is
  // not known yet, so each cover's list gets room for the most colliders any cover has.
  std::size_t mostColliders = 0, colliders = 0;
  bool anyCover = false;
  Vec3 coverLo{0.0f}, coverHi{0.0f};
  std::vector<SceneObject*> all;
  struct Walk {
    static void Run(SceneObject& o, LayerMask mask, std::vector<SceneObject*>& out) {
      if ((mask & (1u << o.layer)) != 0) out.push_back(&o);
      for (Transform* child : o.transform().children()) Run(child->owner(), mask, out);
    }
  };
  for (SceneObject* root : world.Roots()) Walk::Run(*root, coverMask, all);
  std::vector<Collider*> own;
  for (SceneObject* o : all) {
    own.clear();
    o->GetComponents<Collider>(own);
    for (Collider* c : own) {
      const peek::Bounds b = c->bounds();
      coverLo = anyCover ? glm::min(coverLo, b.min()) : b.min();
      coverHi = anyCover ? glm::max(coverHi, b.max()) : b.max();
      anyCover = true;
    }
    mostColliders = std::max(mostColliders, own.size());
    colliders += own.size();
  }
  const std::size_t covers = all.size();
  p = Prepared{};
  p.sceneLoad = world.sceneLoadCount();
  p.mask = coverMask;
  p.ready = true;
  p.anyCover = anyCover;
  p.coverLo = coverLo;
  p.coverHi = coverHi;
  p.allCoverSpots.resize(covers);
  for (auto& spots : p.allCoverSpots) spots.reserve(12 * mostColliders);
  p.covers.reserve(covers);
  p.coverHashCodes.reserve(covers);
  p.spotCentre.reserve(covers);
  p.spotRadius.reserve(covers);
  p.filteredSpots.reserve(12 * colliders);
  p.coverObjects.reserve(covers);
  p.roots.reserve(world.ObjectCount());
  p.colliders.reserve(mostColliders);
}

bool CoverLookup::PreparedCoverArea(Vec3& lo, Vec3& hi) {
  const Prepared& p = PreparedStorage();
  if (!p.ready || !p.anyCover) return false;
  lo = p.coverLo;
  hi = p.coverHi;
  return true;
}

void CoverLookup::TakePreparedStorage() {
  Prepared& p = PreparedStorage();
  if (!p.ready || p.sceneLoad != World::Get().sceneLoadCount() || p.mask != coverMask_) return;
  p.ready = false;
  allCoverSpots_.swap(p.allCoverSpots);
  covers_.swap(p.covers);
  coverHashCodes_.swap(p.coverHashCodes);
  spotCentre_.swap(p.spotCentre);
  spotRadius_.swap(p.spotRadius);
  filteredSpots_.swap(p.filteredSpots);
  coverObjects_.swap(p.coverObjects);
  roots_.swap(p.roots);
  colliders_.swap(p.colliders);
}

void CoverLookup::Setup(LayerMask coverMask) {
  coverMask_ = coverMask;
  TakePreparedStorage();
  // The spot lists keep their room: Generate writes them in place and drops those it does not use.
  for (auto& spots : allCoverSpots_) spots.clear();
  covers_.clear();
  coverHashCodes_.clear();
  spotCentre_.clear();
  spotRadius_.clear();
  pending_ = true;
  // Outside a scene load everything is in place already; during one the mesh is built after the objects.
  if (owner().live() && started() && NavMesh::exists()) EnsureSpots();
}

void CoverLookup::OnStart() { EnsureSpots(); }

void CoverLookup::EnsureSpots() {
  if (!pending_) return;
  pending_ = false;
  Generate();
}

void CoverLookup::Generate() {
  Physics::SyncTransforms();
  // GetObjectsInLayerMask, into the kept lists.
  coverObjects_.clear();
  World::Get().Roots(roots_);
  for (SceneObject* root : roots_) CollectCoversOnLayers(*root, coverMask_, coverObjects_);
  std::size_t used = 0;
  for (SceneObject* cover : coverObjects_) {
    if (used == allCoverSpots_.size()) allCoverSpots_.emplace_back();
    std::vector<Vec3>& spots = allCoverSpots_[used++];
    FillSpots(*cover, coverMask_, spots, colliders_);
    Vec3 centre{0.0f};
    for (const Vec3& s : spots) centre += s;
    if (!spots.empty()) centre /= static_cast<float>(spots.size());
    float radius = 0.0f;
    for (const Vec3& s : spots) radius = std::max(radius, Distance(s, centre));
    covers_.emplace_back(cover);
    coverHashCodes_.push_back(IdentityOf(*cover));
    spotCentre_.push_back(centre);
    spotRadius_.push_back(radius);
  }
  allCoverSpots_.resize(used);
  // A query keeps at most every spot: room for all of them now, not in the frames that ask.
  std::size_t spots = 0;
  for (const auto& s : allCoverSpots_) spots += s.size();
  filteredSpots_.reserve(spots);
}

void CoverLookup::ProcessPoint(std::vector<Vec3>& ls, const Vec3& naivePoint, float /*baseHeight*/, float range) {
  if (std::optional<Vec3> p = NavMesh::SamplePosition(naivePoint, range)) ls.push_back(*p);
}

std::vector<Vec3> CoverLookup::GetSpots(SceneObject& go, LayerMask obstacleMask) {
  std::vector<Vec3> spots;
  std::vector<Collider*> colliders;
  FillSpots(go, obstacleMask, spots, colliders);
  return spots;
}

void CoverLookup::FillSpots(SceneObject& go, LayerMask obstacleMask, std::vector<Vec3>& spots,
                            std::vector<Collider*>& colliders) {
  spots.clear();
  colliders.clear();
  go.GetComponents<Collider>(colliders);
  MeshCollider* mesh = go.GetComponent<MeshCollider>();
  const Transform& t = go.transform();
  const Vec3 forward = t.forward();
  const Vec3 right = t.right();
  const Vec3 scale = t.localScale();
  for (Collider* q : colliders) {
    const Bounds b = q->bounds();
    const Vec3 c = b.center;
    const float h = b.extents.y;
    Vec3 f, r;
    if (mesh) {
      // A mesh's outline is not its bounding box: find each side by casting back at the centre from outside.
      const Bounds mb = mesh->bounds();
      const float e = mb.extents.x + mb.extents.z;
      auto side = [&](const Vec3& axis, float scaleAlong) {
        if (auto hit = Physics::Raycast(c + axis * e, -axis, e, obstacleMask)) return hit->point - c;
        return axis * (0.5f * scaleAlong);
      };
      f = side(forward, scale.z);
      r = side(right, scale.x);
    } else if (scale == kOne3) {
      f = forward * b.extents.z;
      r = right * b.extents.x;
    } else {
      f = forward * (0.5f * scale.z);
      r = right * (0.5f * scale.x);
    }
    // The middle of each side and, on each side, two points three quarters of the way to its corners.
    const Vec3 points[12] = {c + r + 0.75f * f, c + f + 0.75f * r, c + f,          c + f - 0.75f * r,
                             c - r + 0.75f * f, c + r,             c + r - 0.75f * f, c - f + 0.75f * r,
                             c - f,             c - f - 0.75f * r, c - r - 0.75f * f, c - r};
    for (const Vec3& p : points) ProcessPoint(spots, p, c.y - h, 2.0f * h);
  }
}

bool CoverLookup::TargetInPath(const Vec3& origin, const Vec3& spot, const Vec3& target, float angle) {
  const Vec3 toTarget = target - origin;
  const Vec3 toSpot = spot - origin;
  return AngleBetween(toTarget, toSpot) <= angle && SqrMagnitude(toTarget) <= SqrMagnitude(toSpot);
}

CoverChoice CoverLookup::GetBestCoverSpot(const StateController& controller) {
  CoverQuery q;
  q.position = controller.transform().position();
  q.target = controller.personalTarget;
  q.viewRadius = controller.viewRadius;
  q.viewAngle = controller.viewAngle;
  q.coverMask = controller.generalStats ? controller.generalStats->coverMask : 0;
  q.coverHash = controller.coverHash;
  return GetBestCoverSpot(q);
}

CoverChoice CoverLookup::GetBestCoverSpot(const CoverQuery& query) {
  EnsureSpots();
  filteredSpots_.clear();
  const Vec3 target = query.target;
  const Vec3 enemy = query.position;
  const float radiusSq = query.viewRadius * query.viewRadius;
  const float cosCone = CoverConeCos(query.viewAngle / 4.0f);
  // The cheap tests first (distance to the target, the cone toward it); the ray that proves the cover stands
  // between spot and target is cast only for the nearest candidates, in order, until one passes. The answer is
  // the one a walk of every spot in order would give: the nearest passing spot, the first found among equals.
  for (std::uint32_t i = 0; i < covers_.size(); ++i) {
    const SceneObject* cover = covers_[i].Get();
    if (!cover || !cover->activeSelf() || coverHashCodes_[i] == query.coverHash) continue;
    const float reach = query.viewRadius + spotRadius_[i];
    if (SqrMagnitude(target - spotCentre_[i]) > reach * reach) continue;
    const std::vector<Vec3>& spots = allCoverSpots_[i];
    for (std::uint32_t s = 0; s < spots.size(); ++s) {
      const Vec3 v = target - spots[s];
      if (SqrMagnitude(v) > radiusSq) continue;
      if (TargetInPathCos(enemy, spots[s], target, cosCone)) continue;
      filteredSpots_.push_back({SqrMagnitude(enemy - spots[s]), i, s});
    }
  }
  // Nearest first, equals in the order they were found (cover, then spot): the order a stable sort by
  // distance gives, without the buffer std::stable_sort allocates on every query.
  std::sort(filteredSpots_.begin(), filteredSpots_.end(), [](const Candidate& a, const Candidate& b) {
    if (a.key < b.key) return true;
    if (b.key < a.key) return false;
    return a.cover != b.cover ? a.cover < b.cover : a.spot < b.spot;
  });
  for (const Candidate& c : filteredSpots_) {
    const Vec3 spot = allCoverSpots_[c.cover][c.spot];
    const Vec3 v = target - spot;
    // The ray reaches as far as the squared distance: beyond the target for targets over a metre away.
    const std::optional<RaycastHit> hit = Physics::Raycast(spot, v, SqrMagnitude(v), query.coverMask);
    if (hit && hit->collider && &hit->collider->owner() == covers_[c.cover].Get())
      return {coverHashCodes_[c.cover], spot};
  }
  return {};
}

const std::vector<std::vector<Vec3>>& CoverLookup::allCoverSpots() {
  EnsureSpots();
  return allCoverSpots_;
}

const std::vector<Ref<SceneObject>>& CoverLookup::covers() {
  EnsureSpots();
  return covers_;
}

const std::vector<std::int32_t>& CoverLookup::coverHashCodes() {
  EnsureSpots();
  return coverHashCodes_;
}

std::size_t CoverLookup::spotCount() {
  EnsureSpots();
  std::size_t n = 0;
  for (const auto& s : allCoverSpots_) n += s.size();
  return n;
}

}  // namespace EnemyAI
