// Navigation agent front end: path requests, path state and teleports, over the agent's backend record.
#include "platform/nav/NavMeshAgent.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/nav/NavigationService.h"
#include "platform/nav/detour/AgentState.h"
#include "platform/nav/detour/DetourNavMeshData.h"

namespace peek {

namespace {
// Looked up afresh on every call, so a mesh that was replaced or cleared is never held over; null
// without a service or a mesh.
DetourNavMeshData* Mesh() {
  NavigationService* s = NavigationService::Instance();
  return s ? s->mesh() : nullptr;
}
}  // namespace

// The service can be gone before the agent at shutdown, hence the second test.
NavMeshAgent::~NavMeshAgent() {
  if (state_)
    if (NavigationService* s = NavigationService::Instance()) s->RemoveAgent(*this);
}

void NavMeshAgent::OnEnable() {
  if (NavigationService* s = NavigationService::Instance()) s->AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
  if (NavigationService* s = NavigationService::Instance()) s->RemoveAgent(*this);
}

bool NavMeshAgent::isOnNavMesh() const { return state_ && state_->onMesh && Mesh(); }

bool NavMeshAgent::Warp(const Vec3& position) {
  DetourNavMeshData* m = Mesh();
  if (!state_ || !m) return false;
  Vec3 nearest;
  // The search reach grows with the agent: radius 0.5 and height 2 give 1.5 m along x and z and 2
  // m along y.
  dtPolyRef ref = NearestPoly(*m, position, Vec3(radius * 2.0f + 0.5f, height, radius * 2.0f + 0.5f), &nearest);
  if (!ref) {
    // A miss leaves the object where it is, but the agent now counts as off the mesh, so path
    // requests against a built mesh fail.
    state_->onMesh = false;
    return false;
  }
  AgentState& a = *state_;
  a.corridor.reset(ref, &nearest.x);
  a.pos = nearest;
  a.onMesh = true;
  a.hasPath = false;
  a.velocity = a.desired = Vec3(0.0f);
  a.status = NavMeshPathStatus::PathInvalid;
  transform().SetPosition(nearest + Vec3(0.0f, baseOffset, 0.0f));
  // Read back instead of reusing the sum, so the record matches exactly what the transform
  // reports.
  a.writtenPos = transform().position();
  return true;
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
  if (!state_) {
    Log::Error("NavMeshAgent on \"" + owner().name + "\": SetDestination on an agent that is not enabled");
    return false;
  }
  DetourNavMeshData* m = Mesh();
  // True here means the request was accepted, not that a path exists. A second call before the
  // mesh comes overwrites the first target.
  if (!m) {  // served when the mesh is built
    state_->pending = true;
    state_->pendingTarget = target;
    return true;
  }
  if (!state_->onMesh) {
    Log::Error("NavMeshAgent on \"" + owner().name + "\": SetDestination on an agent that is not on a navigation mesh");
    return false;
  }
  AgentState& a = *state_;
  PolyPath pp;
  // The search fills a local result first, so a failure returns before the corridor or any flag
  // has changed.
  if (!FindPolyPath(*m, a.corridor.getFirstPoly(), a.pos, target, pp)) return false;
  // setCorridor replaces only the target and the polygons, so reset must first put the corridor's
  // position at the agent. For a partial path pp.end is the reachable point, which destination()
  // then returns.
  a.corridor.reset(a.corridor.getFirstPoly(), &a.pos.x);
  a.corridor.setCorridor(&pp.end.x, pp.polys, pp.count);
  a.hasPath = true;
  a.pending = false;
  a.status = pp.status;
  return true;
}

bool NavMeshAgent::CalculatePath(const Vec3& target, NavMeshPath& path) const {
  path.Clear();
  DetourNavMeshData* m = Mesh();
  if (!m || !state_ || !state_->onMesh) return false;
  PolyPath pp;
  // Starts from the corridor's first polygon, as SetDestination does, but writes only to the
  // caller's path, so the agent keeps its course.
  if (!FindPolyPath(*m, state_->corridor.getFirstPoly(), state_->pos, target, pp)) return false;
  StraightPath(*m, pp.start, pp.end, pp.polys, pp.count, path.corners);
  path.status = pp.status;
  return true;
}

Vec3 NavMeshAgent::destination() const {
  if (state_ && state_->hasPath) {
    const float* t = state_->corridor.getTarget();
    return {t[0], t[1], t[2]};
  }
  if (state_ && state_->pending) return state_->pendingTarget;
  return const_cast<NavMeshAgent*>(this)->transform().position();
}

bool NavMeshAgent::pathPending() const { return state_ && state_->pending; }
bool NavMeshAgent::hasPath() const { return state_ && state_->hasPath; }
// ResetPath leaves the stored status alone, so it counts only while hasPath is set.
NavMeshPathStatus NavMeshAgent::pathStatus() const {
  return state_ && state_->hasPath ? state_->status : NavMeshPathStatus::PathInvalid;
}

// Asked every frame by every running agent's owner: measured without building a corner list.
float NavMeshAgent::remainingDistance() const {
  DetourNavMeshData* m = Mesh();
  // Zero is also the answer without a path or while a request is pending, so test hasPath() before
  // reading it as arrival.
  if (!m || !state_ || !state_->hasPath) return 0.0f;
  const dtPathCorridor& c = state_->corridor;
  const float* t = c.getTarget();
  return StraightPathLength(*m, state_->pos, Vec3(t[0], t[1], t[2]), c.getPath(), c.getPathCount());
}

void NavMeshAgent::ResetPath() {
  if (!state_) return;
  state_->hasPath = false;
  state_->pending = false;
  // Shrinks the corridor to the polygon underfoot, which exists only on the mesh. Velocity is left
  // as it was.
  if (state_->onMesh) state_->corridor.reset(state_->corridor.getFirstPoly(), &state_->pos.x);
}

Vec3 NavMeshAgent::velocity() const { return state_ ? state_->velocity : Vec3(0.0f); }

void NavMeshAgent::SetVelocity(const Vec3& v) {
  if (!state_) return;
  state_->velocity = v;
  state_->velocityOverride = true;
}

Vec3 NavMeshAgent::desiredVelocity() const { return state_ ? state_->desired : Vec3(0.0f); }
Vec3 NavMeshAgent::nextPosition() const {
  // The fallback is the object's own position, which may include baseOffset; the record's position
  // does not.
  return state_ ? state_->pos : const_cast<NavMeshAgent*>(this)->transform().position();
}

}  // namespace peek
