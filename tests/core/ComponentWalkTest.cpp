// The world's component walks (ForEachComponent, FindComponent(s), FindComponentWhere) answer exactly what a
// walk over every object's components with dynamic_cast answers, through creation, destruction, activity
// changes and components added while a walk runs: the per-class lists and the cast table are a shortcut,
// never a different answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "platform/core/World.h"

namespace peek {
namespace {

struct Shape : Component {};
struct Round : Shape {};
struct Ball : Round {};  // two levels below the walked base
struct Square : Shape {};
struct Mark : Component {};
struct Tagged {  // not a component: reached by a cross-cast only
  virtual ~Tagged() = default;
};
struct TaggedSquare : Square, Tagged {};

// Every object the test made, while it lives (an object queued for destruction is still live this frame).
std::vector<Ref<SceneObject>> g_made;

std::vector<SceneObject*> AllObjects() {
  std::vector<SceneObject*> out;
  for (const Ref<SceneObject>& r : g_made)
    if (SceneObject* o = r.Get()) out.push_back(o);
  return out;
}

// The answer without any shortcut: components being destroyed are left out, their objects still count.
template <class T>
std::set<T*> Expected(bool includeInactive) {
  std::set<T*> out;
  for (SceneObject* o : AllObjects()) {
    if (!includeInactive && !o->activeInHierarchy()) continue;
    std::vector<T*> found;
    o->GetComponents<T>(found);
    for (const auto& c : o->components())
      if (T* t = dynamic_cast<T*>(c.get()); t && std::find(found.begin(), found.end(), t) != found.end()) out.insert(t);
  }
  return out;
}

template <class T>
std::set<T*> Walked(bool includeInactive) {
  std::set<T*> out;
  std::size_t visits = 0;
  World::Get().ForEachComponent<T>(
      [&](T& t) {
        out.insert(&t);
        ++visits;
      },
      includeInactive);
  EXPECT_EQ(visits, out.size()) << "a component visited twice";
  return out;
}

template <class T>
void ExpectSameAnswers(const char* type) {
  SCOPED_TRACE(type);
  for (bool inactive : {false, true}) {
    SCOPED_TRACE(inactive ? "inactive too" : "active only");
    const std::set<T*> want = Expected<T>(inactive);
    EXPECT_EQ(Walked<T>(inactive), want);
    std::vector<T*> list = World::Get().FindComponents<T>(inactive);
    EXPECT_EQ(std::set<T*>(list.begin(), list.end()), want);
    EXPECT_EQ(list.size(), want.size());
    T* first = World::Get().FindComponent<T>(inactive);
    EXPECT_EQ(first, list.empty() ? nullptr : list.front());
  }
}

template <class T>
void Add(SceneObject* o) {
  o->AddComponent<T>();
}

TEST(ComponentWalkTest, WalksMatchABareWalkThroughRandomChanges) {
  World::Reset();
  g_made.clear();
  std::mt19937 rng(11);
  void (*adders[])(SceneObject*) = {Add<Shape>, Add<Round>, Add<Ball>, Add<Square>, Add<Mark>, Add<TaggedSquare>};
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
  for (int op = 0; op < 600; ++op) {
    std::vector<SceneObject*> all = AllObjects();
    switch (pick(all.empty() ? 1 : 6)) {
      case 0: {  // a new object, maybe under another
        SceneObject* parent = all.empty() || pick(2) ? nullptr : all[pick(all.size())];
        SceneObject* o = World::Get().CreateObject("o", parent);
        g_made.emplace_back(o);
        for (std::size_t k = pick(3); k-- > 0;) adders[pick(std::size(adders))](o);
        break;
      }
      case 1: adders[pick(std::size(adders))](all[pick(all.size())]); break;
      case 2: World::Get().Destroy(all[pick(all.size())]); break;
      case 3: {
        SceneObject* o = all[pick(all.size())];
        if (!o->components().empty()) World::Get().Destroy(o->components()[pick(o->components().size())].get());
        break;
      }
      case 4: all[pick(all.size())]->SetActive(pick(2) == 0); break;
      case 5: World::Get().Step(0.01f); break;
    }
    if (op % 20 == 0 || op == 599) {
      SCOPED_TRACE("operation " + std::to_string(op));
      ExpectSameAnswers<Component>("Component");
      ExpectSameAnswers<Shape>("Shape");
      ExpectSameAnswers<Round>("Round");
      ExpectSameAnswers<Ball>("Ball");
      ExpectSameAnswers<Square>("Square");
      ExpectSameAnswers<Mark>("Mark");
      ExpectSameAnswers<Tagged>("Tagged");
    }
  }
}

TEST(ComponentWalkTest, FirstMeansFirstCreatedAcrossClasses) {
  World::Reset();
  World& w = World::Get();
  Square* square = w.CreateObject("a")->AddComponent<Square>();
  Ball* ball = w.CreateObject("b")->AddComponent<Ball>();
  Square* second = w.CreateObject("c")->AddComponent<Square>();
  EXPECT_EQ(w.FindComponent<Shape>(), square);
  EXPECT_EQ(w.FindComponents<Shape>(), (std::vector<Shape*>{square, ball, second}));
  EXPECT_EQ(w.FindComponentWhere<Shape>([&](Shape& s) { return &s != square; }), ball);
  square->owner().SetActive(false);
  EXPECT_EQ(w.FindComponent<Shape>(), ball);
  EXPECT_EQ(w.FindComponent<Shape>(true), square);
  w.Destroy(ball);  // queued: walks skip it at once
  EXPECT_EQ(w.FindComponent<Shape>(), second);
}

TEST(ComponentWalkTest, ComponentsAddedDuringAWalkDoNotBreakIt) {
  World::Reset();
  World& w = World::Get();
  for (int i = 0; i < 4; ++i) w.CreateObject("o")->AddComponent<Mark>();
  int visits = 0;
  w.ForEachComponent<Mark>([&](Mark& m) {
    ++visits;
    if (visits <= 100) m.owner().AddComponent<Mark>();  // the list grows under the walk
  });
  EXPECT_GE(visits, 4);
  EXPECT_EQ(w.FindComponents<Mark>().size(), 4u + static_cast<std::size_t>(std::min(visits, 100)));
}

// Records the order the frame updates it in.
struct OrderTicker : Component {
  int id = 0;
  static inline std::vector<int> updated;
  void OnUpdate() override { updated.push_back(id); }
};

// Destroys leave holes in the world's lists that are closed in batches; creation order must survive both
// the holes and the closing, for the frame's hooks, the walks, Find and the object count.
TEST(ComponentWalkTest, CreationOrderHoldsThroughWavesOfDestroys) {
  World::Reset();
  World& w = World::Get();
  std::mt19937 rng(3);
  std::vector<OrderTicker*> alive;  // creation order
  int nextId = 0;
  auto make = [&](int n) {
    for (int i = 0; i < n; ++i) {
      SceneObject* o = w.CreateObject("t" + std::to_string(nextId));
      o->tag = nextId % 2 ? "Odd" : "Even";
      OrderTicker* t = o->AddComponent<OrderTicker>();
      t->id = nextId++;
      alive.push_back(t);
    }
  };
  make(400);
  w.Step(0.01f);
  for (int wave = 0; wave < 8; ++wave) {
    SCOPED_TRACE("wave " + std::to_string(wave));
    // A share of the survivors goes at the end of this frame, some at once, some with their object's parent
    // chain untouched; newcomers join behind everyone.
    std::vector<OrderTicker*> staying, going;
    for (OrderTicker* t : alive) (rng() % 3 == 0 ? going : staying).push_back(t);
    for (OrderTicker* t : going) w.Destroy(&t->owner());
    std::vector<std::string> goneNames;
    for (OrderTicker* t : going) goneNames.push_back(t->owner().name);
    w.Step(0.01f);  // the going ones still update in this frame, then go
    alive = staying;
    make(static_cast<int>(rng() % 60));
    OrderTicker::updated.clear();
    w.Step(0.01f);
    std::vector<int> want;
    for (OrderTicker* t : alive) want.push_back(t->id);
    EXPECT_EQ(OrderTicker::updated, want) << "update hooks in creation order";
    std::vector<OrderTicker*> found = w.FindComponents<OrderTicker>();
    EXPECT_EQ(found, alive) << "walk in creation order";
    EXPECT_EQ(w.ObjectCount(), alive.size());
    for (const std::string& name : goneNames) ASSERT_EQ(w.Find(name), nullptr) << name;
    for (std::size_t k = 0; k < alive.size(); k += 17) EXPECT_EQ(w.Find(alive[k]->owner().name), &alive[k]->owner());
    SceneObject* firstOdd = nullptr;
    for (OrderTicker* t : alive)
      if (t->id % 2) {
        firstOdd = &t->owner();
        break;
      }
    EXPECT_EQ(w.FindWithTag("Odd"), firstOdd);
  }
}

}  // namespace
}  // namespace peek
