// Trigger enter/stay/exit and collision enter: gathered from the backend after each physics step, compared
// with the previous step, then delivered to the components of both objects once the step is over.
//
// A pair reports only when at least one side belongs to a rigid body (kinematic or dynamic); two static
// colliders never do. Events go to the collider's own object and, when it belongs to a body on another object,
// to the body's object too. A pair that ends because one side was destroyed sends no exit (there is no collider
// left to name); one that ends because a side was disabled or deactivated does.
#include <algorithm>

#include "platform/core/World.h"
#include "platform/physics/bullet/BulletBackend.h"

namespace peek {

namespace {

// Each live, active and enabled component of the collider's object (and its body's object) with the hook.
template <class Fn>
void ForEachReceiver(Collider& c, std::uint32_t hook, Fn&& fn) {
  SceneObject* targets[2] = {&c.owner(), nullptr};
  if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->owner() != &c.owner()) targets[1] = &rb->owner();
  for (SceneObject* obj : targets) {
    if (!obj || !obj->live()) continue;
    Ref<SceneObject> keep(obj);
    const auto& comps = obj->components();
    for (std::size_t i = 0; keep && i < comps.size(); ++i) {
      Component* comp = comps[i].get();
      if ((comp->hookMask() & hook) && comp->isActiveAndEnabled()) fn(*comp);
    }
  }
}

struct TriggerContacts : btCollisionWorld::ContactResultCallback {
  ColliderProxy* self = nullptr;
  std::vector<ColliderProxy*> others;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    ColliderProxy* p = ColliderOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    if (!p || p == self) return false;
    if (p->body && p->body == self->body) return false;
    return p->body || self->body;
  }
  btScalar addSingleResult(btManifoldPoint& pt, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    if (pt.getDistance() > 0.0f) return 0;
    ColliderProxy* pa = ColliderOf(a->getCollisionObject());
    ColliderProxy* other = pa == self ? ColliderOf(b->getCollisionObject()) : pa;
    if (other && std::find(others.begin(), others.end(), other) == others.end()) others.push_back(other);
    return 0;
  }
};

enum class TriggerPhase { Enter, Stay, Exit };

struct TriggerEvent {
  TriggerPhase phase;
  Ref<Collider> a, b;
};

void Send(const TriggerEvent& e) {
  Collider* a = e.a.Get();
  Collider* b = e.b.Get();
  if (!a || !b) return;
  auto call = [&](Collider& self, Collider& other) {
    ForEachReceiver(self, kHookTrigger, [&](Component& comp) {
      if (e.phase == TriggerPhase::Enter) comp.OnTriggerEnter(other);
      else if (e.phase == TriggerPhase::Stay) comp.OnTriggerStay(other);
      else comp.OnTriggerExit(other);
    });
  };
  call(*a, *b);
  if (e.a.Get() && e.b.Get()) call(*b, *a);
}

}  // namespace

void DeliverTriggerEvents(PhysicsBackend& be) {
  std::map<PairKey, TriggerPair> now;
  for (auto& owned : be.colliders) {
    ColliderProxy& p = *owned;
    if (!p.isTrigger) continue;
    TriggerContacts cb;
    cb.self = &p;
    be.world.contactTest(&p.object, cb);
    for (ColliderProxy* o : cb.others) {
      std::uint64_t x = p.owner->creationOrder(), y = o->owner->creationOrder();
      PairKey key{std::min(x, y), std::max(x, y)};
      Collider* lo = x < y ? p.owner : o->owner;
      Collider* hi = x < y ? o->owner : p.owner;
      now.emplace(key, TriggerPair{Ref<Collider>(lo), Ref<Collider>(hi)});
    }
  }
  std::vector<TriggerEvent> events;
  for (auto& [key, pair] : now)
    events.push_back({be.triggerPairs.count(key) ? TriggerPhase::Stay : TriggerPhase::Enter, pair.a, pair.b});
  for (auto& [key, pair] : be.triggerPairs)
    if (!now.count(key)) events.push_back({TriggerPhase::Exit, pair.a, pair.b});
  be.triggerPairs = std::move(now);
  for (const TriggerEvent& e : events) Send(e);
}

namespace {

struct Side {
  Collider* collider = nullptr;
  Rigidbody* body = nullptr;
  std::uint64_t id = 0;
  Vec3 velocity{0.0f};
};

Side SideOf(const btCollisionObject* o, int childIndex) {
  Side s;
  if (BodyProxy* bp = BodyOf(o)) {
    s.body = bp->owner;
    s.id = bp->order;
    s.velocity = FromBt(bp->body->getLinearVelocity());
    if (childIndex >= 0 && childIndex < static_cast<int>(bp->compoundChildren.size()))
      s.collider = bp->compoundChildren[childIndex]->owner;
    else if (!bp->compoundChildren.empty())
      s.collider = bp->compoundChildren[0]->owner;
  } else if (ColliderProxy* cp = ColliderOf(o)) {
    s.collider = cp->owner;
    s.id = cp->owner->creationOrder();
  }
  return s;
}

struct CollisionEvent {
  Ref<Collider> self;
  Collision info;
};

}  // namespace

void DeliverCollisionEvents(PhysicsBackend& be) {
  constexpr float kTouching = 1e-3f;  // metres: contact points closer than this count as touching
  std::set<std::pair<std::uint64_t, std::uint64_t>> now;
  std::vector<CollisionEvent> events;
  int n = be.dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = be.dispatcher.getManifoldByIndexInternal(i);
    int touching = -1;
    for (int k = 0; k < m->getNumContacts() && touching < 0; ++k)
      if (m->getContactPoint(k).getDistance() < kTouching) touching = k;
    if (touching < 0) continue;
    const btManifoldPoint& pt = m->getContactPoint(touching);
    Side a = SideOf(m->getBody0(), pt.m_index0);
    Side b = SideOf(m->getBody1(), pt.m_index1);
    if (!a.collider || !b.collider) continue;
    auto key = std::make_pair(std::min(a.id, b.id), std::max(a.id, b.id));
    if (!now.insert(key).second || be.contactPairs.count(key)) continue;
    std::vector<ContactPoint> forA, forB;
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& c = m->getContactPoint(k);
      if (c.getDistance() >= kTouching) continue;
      Vec3 p = (FromBt(c.getPositionWorldOnA()) + FromBt(c.getPositionWorldOnB())) * 0.5f;
      Vec3 nB = FromBt(c.m_normalWorldOnB);  // on B, pointing toward A
      forA.push_back({p, nB, c.getDistance()});
      forB.push_back({p, -nB, c.getDistance()});
    }
    auto make = [](const Side& self, const Side& other, std::vector<ContactPoint> pts) {
      CollisionEvent e;
      e.self.Reset(self.collider);
      e.info.collider.Reset(other.collider);
      e.info.rigidbody.Reset(other.body);
      e.info.object.Reset(other.body ? &other.body->owner() : &other.collider->owner());
      e.info.relativeVelocity = other.velocity - self.velocity;
      e.info.contacts = std::move(pts);
      return e;
    };
    events.push_back(make(a, b, std::move(forA)));
    events.push_back(make(b, a, std::move(forB)));
  }
  // Pairs still touching stay known; the rest may enter again later.
  be.contactPairs = std::move(now);
  for (const CollisionEvent& e : events) {
    Collider* self = e.self.Get();
    if (!self || !e.info.collider) continue;
    ForEachReceiver(*self, kHookCollision, [&](Component& comp) { comp.OnCollisionEnter(e.info); });
  }
}

}  // namespace peek
