// The kept interface layout: a walk while nothing changed lays nothing out and gives what a fresh layout
// gives; each kind of change (rectangle, scale, turn, group opacity, activity, parent, new element, screen
// size, canvas setting) is seen at the next walk, and changes of the world outside the canvases lay nothing
// out.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Screen.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiLayoutCache.h"
#include "tests/ui/UiTestScene.h"

namespace peek {
namespace {

using testing::MakeCanvas;
using testing::MakeElement;

// Walks the interface through Ui::ForEachElement and copies each reported element into a Seen
// record, so that two walks can be compared afterwards. The tests change a scene, walk it, and
// hold the result against a second walk or against one made after the cache was invalidated.
// Differences in the cache's counters tell how much layout work a walk did. The rows of each
// change table run in order on one scene, so a row starts from what the earlier ones left behind.
struct Seen {
  SceneObject* object;
  Vec2 corners[4];
  float alpha;
  bool blocks;
};

// The values are copied out because the element is handed over by reference for the length of the
// callback. The order of the records is the order of the walk, which ExpectSame relies on.
std::vector<Seen> Walk() {
  std::vector<Seen> out;
  Ui::ForEachElement([&out](const UiElement& e) {
    out.push_back({e.object, {e.corners[0], e.corners[1], e.corners[2], e.corners[3]}, e.alpha, e.blocksRaycasts});
  });
  return out;
}

// The size assertion leaves this helper at once, so the loop cannot read past the end of b, but
// the calling test goes on. Floats are compared without a tolerance: a kept layout must give the
// very opacity a fresh one computes, not a near one.
void ExpectSame(const std::vector<Seen>& a, const std::vector<Seen>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].object, b[i].object) << i;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(a[i].corners[k], b[i].corners[k]) << i << " corner " << k;
    EXPECT_EQ(a[i].alpha, b[i].alpha) << i;
    EXPECT_EQ(a[i].blocks, b[i].blocks) << i;
  }
}

class UiLayoutCacheTest : public ::testing::Test {
protected:
  void SetUp() override { testing::StartUiWorld(); }
  void TearDown() override {
    // A row of the first test leaves the screen at 1920 by 1080; putting the size back keeps that
    // from reaching later tests.
    Screen::SetSize(1280, 720);
    testing::StopUiWorld();
  }
};

TEST_F(UiLayoutCacheTest, StillWalksLayNothingOutAndChangesAreSeenAtTheNextWalk) {
  SceneObject* canvas = MakeCanvas();
  SceneObject* panel = MakeElement(canvas, "Panel", 100, 100, 400, 300);
  panel->AddComponent<CanvasGroup>();
  SceneObject* button = MakeElement(panel, "Button", 20, 20, 120, 40);
  SceneObject* label = MakeElement(panel, "Label", 200, 20, 150, 40);
  SceneObject* other = MakeElement(canvas, "Other", 800, 500, 100, 100);
  UiLayoutCache& cache = UiLayoutCache::Get();

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  // The lambdas capture the object pointers by reference, so order matters: the row that destroys
  // the button must stay behind those that use the button or the label.
  const Change changes[] = {
      {"nothing", [] {}},
      {"a size", [&] { button->GetComponent<RectTransform>()->sizeDelta = {90, 30}; }},
      {"a place", [&] { panel->GetComponent<RectTransform>()->anchoredPosition += Vec2{15, -5}; }},
      {"anchors", [&] { label->GetComponent<RectTransform>()->anchorMax = {1, 1}; }},
      {"a pivot", [&] { other->GetComponent<RectTransform>()->pivot = {1, 1}; }},
      {"a scale", [&] { panel->transform().SetLocalScale({1.5f, 0.5f, 1}); }},
      {"a turn", [&] { button->transform().SetLocalRotation(Euler(0, 0, 30)); }},
      {"a group's opacity", [&] { panel->GetComponent<CanvasGroup>()->SetAlpha(0.4f); }},
      {"a group's pointer switch", [&] { panel->GetComponent<CanvasGroup>()->blocksRaycasts = false; }},
      {"an element hidden", [&] { label->SetActive(false); }},
      {"an element shown", [&] { label->SetActive(true); }},
      {"a new parent", [&] { other->transform().SetParent(&panel->transform(), false); }},
      // Panel, button, label, other in drawing order before and after: only the label's parent differs.
      {"a new parent, the order kept", [&] { label->transform().SetParent(&button->transform(), false); }},
      {"a group added", [&] { label->AddComponent<CanvasGroup>()->SetAlpha(0.5f); }},
      {"a new element", [&] { MakeElement(canvas, "Late", 10, 600, 50, 50); }},
      {"an element destroyed", [&] { World::Get().DestroyImmediate(button); }},
      {"the screen size", [] { Screen::SetSize(1920, 1080); }},
      {"the canvas's match", [&] { canvas->GetComponent<Canvas>()->matchWidthOrHeight = 0.0f; }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.apply();
    // This walk takes in the change, and the counters are read after it, so that the second walk
    // alone is measured.
    const std::vector<Seen> kept = Walk();
    const UiLayoutCounters before = cache.counters();
    const std::vector<Seen> again = Walk();
    EXPECT_EQ(cache.counters().elementsLaidOut, before.elementsLaidOut) << "a still walk lays nothing out";
    EXPECT_EQ(cache.counters().overlayLayouts, before.overlayLayouts);
    ExpectSame(again, kept);
    // Dropping the layout forces the next walk to start afresh. Had the kept layout missed the
    // change, the two results would differ here, though both earlier walks agreed.
    cache.Invalidate();
    ExpectSame(Walk(), kept);  // what a fresh layout gives
  }
  EXPECT_GT(cache.counters().reuses, 0u);
}

// The expected count is the changed element plus its descendants. Siblings and ancestors must not
// be counted.
TEST_F(UiLayoutCacheTest, AChangedElementIsLaidOutAgainWithWhatLiesBelowItAlone) {
  SceneObject* canvas = MakeCanvas();
  SceneObject* panel = MakeElement(canvas, "Panel", 100, 100, 400, 300);
  SceneObject* bar = MakeElement(panel, "Bar", 20, 20, 300, 40);
  MakeElement(bar, "Fill", 0, 0, 150, 40)->AddComponent<Image>();
  MakeElement(panel, "Label", 200, 200, 150, 40);
  SceneObject* other = MakeElement(canvas, "Other", 800, 500, 100, 100);
  UiLayoutCache& cache = UiLayoutCache::Get();
  // Fills the cache before the first row; otherwise that row would be charged for laying out the
  // whole canvas.
  Walk();

  struct Change {
    const char* what;
    std::function<void()> apply;
    // The panel has the bar, the bar's fill and the label below it, so moving it costs 4. The bar
    // with its fill costs 2, and the childless other element 1.
    std::uint64_t laidOut;
  };
  const Change changes[] = {
      {"a leaf's size", [&] { other->GetComponent<RectTransform>()->sizeDelta = {90, 90}; }, 1},
      {"a bar's width", [&] { bar->GetComponent<RectTransform>()->SetWidth(200); }, 2},
      {"a panel's place", [&] { panel->GetComponent<RectTransform>()->anchoredPosition += Vec2{5, 5}; }, 4},
      {"a bar's turn", [&] { bar->transform().SetLocalRotation(Euler(0, 0, 10)); }, 2},
      {"two leaves", [&] {
         // Both changes are made before a single walk. The bar still brings its fill along, so the
         // sum is 1 + 2 = 3.
         other->GetComponent<RectTransform>()->pivot = {1, 1};
         bar->transform().SetLocalScale({2, 1, 1});
       }, 3},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.apply();
    // Read after the change is applied, so that work done inside the setters is not charged to the
    // walk.
    const UiLayoutCounters before = cache.counters();
    const std::vector<Seen> updated = Walk();
    EXPECT_EQ(cache.counters().elementsLaidOut - before.elementsLaidOut, c.laidOut);
    EXPECT_EQ(cache.counters().overlayLayouts, before.overlayLayouts) << "no canvas laid out afresh";
    // The walk after this also refills the cache, which gives the next row a complete layout to
    // start from.
    cache.Invalidate();
    ExpectSame(Walk(), updated);  // what a fresh layout gives
  }
}

TEST_F(UiLayoutCacheTest, StructureChangesElsewhereInTheWorldLayNothingOut) {
  SceneObject* canvas = MakeCanvas();
  SceneObject* panel = MakeElement(canvas, "Panel", 100, 100, 400, 300);
  MakeElement(panel, "Button", 20, 20, 120, 40)->AddComponent<Image>();
  // The prop and its child have no canvas above them, so nothing done to them may alter the walk.
  SceneObject* prop = World::Get().CreateObject("Prop");
  SceneObject* effect = World::Get().CreateObject("Muzzle flash", prop);
  UiLayoutCache& cache = UiLayoutCache::Get();
  // Taken once for the whole table, since no row may change what is seen. The last row does add an
  // element below the panel, but hides it before the next walk.
  const std::vector<Seen> kept = Walk();

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"an object made", [] { World::Get().CreateObject("Shot effect"); }},
      {"an object destroyed", [&] { World::Get().DestroyImmediate(effect); }},
      {"a component added", [&] { prop->AddComponent<CanvasGroup>(); }},
      {"an object hidden", [&] { prop->SetActive(false); }},
      {"an inactive element made", [&] { MakeElement(panel, "Hidden", 0, 0, 10, 10)->SetActive(false); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    const std::uint64_t structure = World::Get().structureVersion();
    c.apply();
    // Proves that the change really moved the world's structure version. Without this a row could
    // pass merely because there was nothing to notice.
    ASSERT_NE(World::Get().structureVersion(), structure);
    const UiLayoutCounters before = cache.counters();
    ExpectSame(Walk(), kept);
    EXPECT_EQ(cache.counters().elementsLaidOut, before.elementsLaidOut);
    EXPECT_EQ(cache.counters().overlayLayouts, before.overlayLayouts);
    // A moved version costs one look at the trees, which finds the canvases unchanged and keeps
    // the layout.
    EXPECT_EQ(cache.counters().treeChecks, before.treeChecks + 1);
    // Checked once: the next walk finds the layout holding without looking at the trees.
    Walk();
    EXPECT_EQ(cache.counters().treeChecks, before.treeChecks + 1);
  }
}

}  // namespace
}  // namespace peek
