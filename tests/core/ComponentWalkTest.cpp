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

}  // namespace
}  // namespace peek
