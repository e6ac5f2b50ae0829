// Trigger enter/stay/exit and collision enter: gathered from the backend after each physics step, compared
// with the previous step, then delivered to the components of both objects once the step is over.
//
// A pair reports only when at least one side belongs to a rigid body (kinematic or dynamic); two static
// colliders never do. Events go to the collider's own object and, when it belongs to a body on another object,
// to the body's object too. A pair that ends because one side was destroyed sends no exit (there is no collider
// left to name); one that ends because a side was disabled or deactivated does.
#include <algorithm>
#include <utility>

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
  std::vector<ColliderProxy*>& others;
  explicit TriggerContacts(std::vector<ColliderProxy*>& kept) : others(kept) { others.clear(); }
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

// Takes a kept buffer for the length of one delivery: a handler that steps physics again gets an empty one
// of its own instead of the one being walked.
template <class T>
struct Borrowed {
  std::vector<T>& home;
  std::vector<T> v;
  explicit Borrowed(std::vector<T>& kept) : home(kept), v(std::move(kept)) { v.clear(); }
  ~Borrowed() {
    v.clear();
    if (home.capacity() < v.capacity()) home = std::move(v);
  }
};

bool KeyLess(const TriggerPair& x, const TriggerPair& y) { return x.key < y.key; }

bool KnownTrigger(const std::vector<TriggerPair>& sorted, const PairKey& key) {
  auto it = std::lower_bound(sorted.begin(), sorted.end(), key,
                             [](const TriggerPair& p, const PairKey& k) { return p.key < k; });
  return it != sorted.end() && it->key == key;
}

std::vector<TriggerEvent>& KeptTriggerEvents() {
  static std::vector<TriggerEvent> kept;
  return kept;
}

}  // namespace

void DeliverTriggerEvents(PhysicsBackend& be) {
  EventBuffers& buffers = be.eventBuffers;
  std::vector<TriggerPair>& now = buffers.triggersNow;
  now.clear();
  for (auto& owned : be.colliders) {
    ColliderProxy& p = *owned;
    if (!p.isTrigger) continue;
    TriggerContacts cb(buffers.others);
    cb.self = &p;
    be.world.contactTest(&p.object, cb);
    for (ColliderProxy* o : cb.others) {
      std::uint64_t x = p.owner->creationOrder(), y = o->owner->creationOrder();
      PairKey key{std::min(x, y), std::max(x, y)};
      Collider* lo = x < y ? p.owner : o->owner;
      Collider* hi = x < y ? o->owner : p.owner;
      now.push_back(TriggerPair{key, Ref<Collider>(lo), Ref<Collider>(hi)});
    }
  }
  // Sorted by key, each key once (entries of one key name the same two colliders). std::sort, not
  // stable_sort: that one takes a heap buffer.
  std::sort(now.begin(), now.end(), KeyLess);
  now.erase(std::unique(now.begin(), now.end(), [](const TriggerPair& x, const TriggerPair& y) { return x.key == y.key; }),
            now.end());
  Borrowed<TriggerEvent> events(KeptTriggerEvents());
  for (const TriggerPair& pair : now)
    events.v.push_back({KnownTrigger(be.triggerPairs, pair.key) ? TriggerPhase::Stay : TriggerPhase::Enter, pair.a, pair.b});
  for (const TriggerPair& pair : be.triggerPairs)
    if (!KnownTrigger(now, pair.key)) events.v.push_back({TriggerPhase::Exit, pair.a, pair.b});
  be.triggerPairs.swap(now);  // the old list's storage is next step's buffer
  for (const TriggerEvent& e : events.v) Send(e);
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

// Events of one delivery; entries beyond `used` keep their contact lists' storage for the next step.
struct CollisionEvents {
  std::vector<CollisionEvent> list;
  std::size_t used = 0;
  // The two events of one touching pair. Both are made before either is handed out: making the second may grow
  // the list and move the first.
  std::pair<CollisionEvent&, CollisionEvent&> NextPair() {
    while (list.size() < used + 2) list.emplace_back();
    CollisionEvent& a = list[used];
    CollisionEvent& b = list[used + 1];
    used += 2;
    a.info.contacts.clear();
    b.info.contacts.clear();
    return {a, b};
  }
};

CollisionEvents& KeptCollisionEvents() {
  static CollisionEvents kept;
  return kept;
}

}  // namespace

void ReserveEventRoom(PhysicsBackend& be, std::size_t bodies, std::size_t triggers) {
  // A body touches a few things at once (the ground, a wall, another body); a trigger overlaps a few colliders.
  constexpr std::size_t kTouchesPerBody = 4, kOverlapsPerTrigger = 4, kPointsPerManifold = 4;
  const std::size_t pairs = bodies * kTouchesPerBody, overlaps = triggers * kOverlapsPerTrigger;
  EventBuffers& buffers = be.eventBuffers;
  buffers.touching.reserve(pairs);
  buffers.contactsNow.reserve(pairs);
  be.contactPairs.reserve(pairs);
  buffers.triggersNow.reserve(overlaps);
  buffers.others.reserve(overlaps);
  be.triggerPairs.reserve(overlaps);
  KeptTriggerEvents().reserve(2 * overlaps);
  CollisionEvents& events = KeptCollisionEvents();
  events.list.reserve(2 * pairs);
  while (events.list.size() < 2 * pairs) events.list.emplace_back();
  for (CollisionEvent& e : events.list) e.info.contacts.reserve(kPointsPerManifold);
}

void DeliverCollisionEvents(PhysicsBackend& be) {
  constexpr float kTouching = 1e-3f;  // metres: contact points closer than this count as touching
  // Touching manifolds by pair: the first manifold of each pair speaks for it, in manifold order.
  std::vector<TouchingManifold>& touching = be.eventBuffers.touching;
  touching.clear();
  const int n = be.dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = be.dispatcher.getManifoldByIndexInternal(i);
    int first = -1;
    for (int k = 0; k < m->getNumContacts() && first < 0; ++k)
      if (m->getContactPoint(k).getDistance() < kTouching) first = k;
    if (first < 0) continue;
    const btManifoldPoint& pt = m->getContactPoint(first);
    Side a = SideOf(m->getBody0(), pt.m_index0);
    Side b = SideOf(m->getBody1(), pt.m_index1);
    if (!a.collider || !b.collider) continue;
    touching.push_back({std::make_pair(std::min(a.id, b.id), std::max(a.id, b.id)), i});
  }
  std::sort(touching.begin(), touching.end(), [](const TouchingManifold& x, const TouchingManifold& y) {
    return x.key != y.key ? x.key < y.key : x.manifold < y.manifold;
  });
  touching.erase(std::unique(touching.begin(), touching.end(),
                             [](const TouchingManifold& x, const TouchingManifold& y) { return x.key == y.key; }),
                 touching.end());
  std::vector<ContactKey>& now = be.eventBuffers.contactsNow;
  now.clear();
  for (const TouchingManifold& t : touching) now.push_back(t.key);
  // Only pairs that were not touching after the last step enter, reported in manifold order.
  touching.erase(std::remove_if(touching.begin(), touching.end(),
                                [&be](const TouchingManifold& t) {
                                  return std::binary_search(be.contactPairs.begin(), be.contactPairs.end(), t.key);
                                }),
                 touching.end());
  std::sort(touching.begin(), touching.end(),
            [](const TouchingManifold& x, const TouchingManifold& y) { return x.manifold < y.manifold; });
  // A handler that steps physics again gets events of its own (it finds these taken).
  CollisionEvents events = std::move(KeptCollisionEvents());
  events.used = 0;
  for (const TouchingManifold& t : touching) {
    btPersistentManifold* m = be.dispatcher.getManifoldByIndexInternal(t.manifold);
    int first = -1;
    for (int k = 0; k < m->getNumContacts() && first < 0; ++k)
      if (m->getContactPoint(k).getDistance() < kTouching) first = k;
    const btManifoldPoint& pt = m->getContactPoint(first);
    Side a = SideOf(m->getBody0(), pt.m_index0);
    Side b = SideOf(m->getBody1(), pt.m_index1);
    auto fill = [](CollisionEvent& e, const Side& self, const Side& other) {
      e.self.Reset(self.collider);
      e.info.collider.Reset(other.collider);
      e.info.rigidbody.Reset(other.body);
      e.info.object.Reset(other.body ? &other.body->owner() : &other.collider->owner());
      e.info.relativeVelocity = other.velocity - self.velocity;
    };
    auto [forA, forB] = events.NextPair();
    fill(forA, a, b);
    fill(forB, b, a);
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& c = m->getContactPoint(k);
      if (c.getDistance() >= kTouching) continue;
      Vec3 p = (FromBt(c.getPositionWorldOnA()) + FromBt(c.getPositionWorldOnB())) * 0.5f;
      Vec3 nB = FromBt(c.m_normalWorldOnB);  // on B, pointing toward A
      forA.info.contacts.push_back({p, nB, c.getDistance()});
      forB.info.contacts.push_back({p, -nB, c.getDistance()});
    }
  }
  // Pairs still touching stay known; the rest may enter again later.
  be.contactPairs.swap(now);
  for (std::size_t i = 0; i < events.used; ++i) {
    const CollisionEvent& e = events.list[i];
    Collider* self = e.self.Get();
    if (!self || !e.info.collider) continue;
    ForEachReceiver(*self, kHookCollision, [&](Component& comp) { comp.OnCollisionEnter(e.info); });
  }
  if (KeptCollisionEvents().list.capacity() <= events.list.capacity()) KeptCollisionEvents() = std::move(events);
}

}  // namespace peek
