// Per-frame agent motion: steer toward the next corner of the corridor, accelerate, brake before the end,
// move along the mesh surface and turn the object toward its motion.
#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/math/Scalar.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavigationService.h"
#include "platform/nav/detour/AgentState.h"
#include "platform/nav/detour/DetourNavMeshData.h"

namespace peek {

namespace {
constexpr int kSteerCorners = 4;
constexpr float kMovedEpsilon = 1e-4f;  // metres: transform moves smaller than this are our own rounding
// Agents come to rest this far inside their stopping distance, so that the remaining distance they report
// once stopped reads as within it despite rounding (callers test remaining <= stoppingDistance).
constexpr float kStopInside = 1e-3f;  // metres

float StopAt(const NavMeshAgent& agent) { return std::max(agent.stoppingDistance - kStopInside, 0.0f); }

struct Steering {
  Vec3 toward{0.0f};   // unit, horizontal
  float remaining = std::numeric_limits<float>::infinity();  // metres to the end when the end is near
};

Steering Steer(const DetourNavMeshData& m, AgentState& a) {
  float verts[kSteerCorners * 3];
  unsigned char flags[kSteerCorners];
  dtPolyRef polys[kSteerCorners];
  int n = a.corridor.findCorners(verts, flags, polys, kSteerCorners, m.query, &m.filter);
  Steering s;
  if (n == 0) {  // the corridor drops corners closer than 1 cm: finish on the target itself
    const float* t = a.corridor.getTarget();
    verts[0] = t[0];
    verts[1] = t[1];
    verts[2] = t[2];
    flags[0] = DT_STRAIGHTPATH_END;
    n = 1;
  }
  Vec3 first(verts[0], verts[1], verts[2]);
  Vec3 d = first - a.pos;
  d.y = 0.0f;
  float len = glm::length(d);
  if (len > 1e-5f) s.toward = d / len;
  if (flags[n - 1] & DT_STRAIGHTPATH_END) {
    float total = 0.0f;
    Vec3 prev = a.pos;
    for (int i = 0; i < n; ++i) {
      Vec3 p(verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]);
      total += glm::length(p - prev);
      prev = p;
    }
    s.remaining = total;
  }
  return s;
}

void Rotate(NavMeshAgent& agent, const Vec3& v, float dt) {
  Vec3 flat(v.x, 0.0f, v.z);
  if (glm::dot(flat, flat) < 1e-4f) return;
  Transform& t = agent.transform();
  Quat target = LookRotation(glm::normalize(flat), kUp);
  float angle = AngleBetween(t.rotation(), target);
  float step = agent.angularSpeed * dt;
  t.SetRotation(angle <= step || angle < 1e-4f ? target : Slerp(t.rotation(), target, step / angle));
}

void MoveAgent(const DetourNavMeshData& m, AgentState& a, float dt) {
  NavMeshAgent& agent = *a.owner;
  Transform& t = agent.transform();
  // Code moved the object: follow it along the surface.
  Vec3 objPos = t.position();
  if (glm::length(objPos - a.writtenPos) > kMovedEpsilon) {
    Vec3 want = objPos - Vec3(0.0f, agent.baseOffset, 0.0f);
    a.corridor.movePosition(&want.x, m.query, &m.filter);
    const float* p = a.corridor.getPos();
    a.pos = Vec3(p[0], p[1], p[2]);
  }
  a.desired = Vec3(0.0f);
  float remaining = std::numeric_limits<float>::infinity();
  if (a.hasPath) {
    Steering s = Steer(m, a);
    remaining = s.remaining;
    float toStop = remaining - StopAt(agent);
    if (!agent.isStopped && toStop > 0.0f) {
      float speed = std::max(agent.speed, 0.0f);
      if (agent.autoBraking && std::isfinite(toStop))
        speed = std::min(speed, std::sqrt(2.0f * std::max(agent.acceleration, 1e-3f) * toStop));
      a.desired = s.toward * speed;
    }
  }
  if (a.velocityOverride) {
    a.velocityOverride = false;  // the velocity set from code is this frame's velocity
  } else {
    a.velocity = MoveTowards(a.velocity, a.desired, std::max(agent.acceleration, 0.0f) * dt);
  }
  Vec3 step = a.velocity * dt;
  float stepLen = glm::length(step);
  if (stepLen < 1e-7f) {
    t.SetPosition(a.pos + Vec3(0.0f, agent.baseOffset, 0.0f));
    a.writtenPos = t.position();
    return;
  }
  // Never overshoot the stopping point.
  if (a.hasPath && std::isfinite(remaining)) {
    float allowed = std::max(remaining - StopAt(agent), 0.0f);
    if (stepLen > allowed) step *= allowed / stepLen;
  }
  Vec3 want = a.pos + step;
  a.corridor.movePosition(&want.x, m.query, &m.filter);
  const float* p = a.corridor.getPos();
  a.pos = Vec3(p[0], p[1], p[2]);
  t.SetPosition(a.pos + Vec3(0.0f, agent.baseOffset, 0.0f));
  a.writtenPos = t.position();
  if (agent.updateRotation) Rotate(agent, a.velocity, dt);
}
}  // namespace

void NavigationService::UpdateAgents(float dt) {
  if (!mesh() || !(dt > 0.0f)) return;  // mesh(): first brought up to date with the scene's sources
  for (std::size_t i = 0; i < agents_.size(); ++i) {
    AgentState& a = *agents_[i];
    if (!a.onMesh || !a.owner->isActiveAndEnabled()) continue;
    MoveAgent(*mesh_, a, dt);
  }
}

}  // namespace peek
