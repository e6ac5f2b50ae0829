// Top-down layout of the canvases, shared by drawing and the hit test.
#include "platform/ui/Ui.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ModalLayer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayoutCache.h"

namespace peek {

namespace {

// What an element takes from the objects above it.
struct Inherited {
  float alpha = 1.0f;
  bool blocks = true, modal = false, onTop = false;
};

Inherited Enter(const SceneObject& obj, Inherited in) {
  if (const ModalLayer* m = obj.GetComponent<ModalLayer>(); m && m->enabled()) {
    in.onTop = true;
    in.modal = in.modal || m->takesPointer;
  }
  if (const CanvasGroup* g = obj.GetComponent<CanvasGroup>(); g && g->enabled()) {
    in.alpha *= g->alpha();
    in.blocks = in.blocks && g->blocksRaycasts;
  }
  return in;
}

UiElement ElementOf(SceneObject& obj, const Canvas& canvas, const Inherited& in) {
  UiElement e;
  e.object = &obj;
  e.canvas = &canvas;
  e.alpha = in.alpha;
  e.blocksRaycasts = in.blocks;
  e.modal = in.modal;
  e.onTop = in.onTop;
  Graphic* g = obj.GetComponent<Graphic>();
  e.graphic = (g && g->enabled()) ? g : nullptr;
  return e;
}

// Lays out a tree top-down, handing each element to sink(element, parent, its rectangle in canvas units),
// which answers the index the element's children get as their parent. canvasUnits: the corners stay in
// canvas units (a world-space canvas's kept layout, mapped to the screen through the camera at every walk)
// and every element is handed on.
template <class Sink>
void Visit(SceneObject& obj, const Canvas& canvas, const Camera* camera, const Rect& parentRect, Inherited in,
           bool isRoot, bool canvasUnits, int parent, Sink& sink) {
  if (!obj.activeInHierarchy()) return;
  in = Enter(obj, in);
  Rect r = parentRect;
  const RectTransform* rt = obj.GetComponent<RectTransform>();
  if (isRoot) {
    r = canvas.rootRect();
  } else if (rt) {
    r = rt->LayoutIn(parentRect);
  }
  int self = parent;
  if (rt) {
    UiElement e = ElementOf(obj, canvas, in);
    e.height = r.height;
    if (canvasUnits) {
      rt->CanvasCornersFor(r, e.corners);
      self = sink(e, parent, r);
    } else if (rt->CornersFor(canvas, r, e.corners, camera)) {
      self = sink(e, parent, r);
    }
  }
  for (Transform* child : obj.transform().children())
    Visit(child->owner(), canvas, camera, r, in, false, canvasUnits, self, sink);
}

// Whether a tree is still the one kept from next on: the same elements in the same order, each under the
// same element, with the same graphic and what it takes from above. Lays nothing out.
bool SameTree(SceneObject& obj, const Canvas& canvas, Inherited in, int parent, const UiLayoutCache& cache,
              std::size_t& next, std::size_t end) {
  if (!obj.activeInHierarchy()) return true;
  in = Enter(obj, in);
  int self = parent;
  if (const RectTransform* rt = obj.GetComponent<RectTransform>()) {
    if (next >= end || !cache.SameElement(next, ElementOf(obj, canvas, in), rt, parent)) return false;
    self = static_cast<int>(next++);
  }
  for (Transform* child : obj.transform().children())
    if (!SameTree(child->owner(), canvas, in, self, cache, next, end)) return false;
  return true;
}

// World-space canvases first (they sit under the screen overlay), then by sorting order.
bool DrawsBefore(const Canvas* a, const Canvas* b) {
  const bool aw = a->renderMode == CanvasRenderMode::WorldSpace, bw = b->renderMode == CanvasRenderMode::WorldSpace;
  if (aw != bw) return aw;
  return a->sortingOrder < b->sortingOrder;
}

// The root canvases as last collected, and the world state they were collected in.
struct KeptRoots {
  std::uint64_t world = 0, structure = 0;
  bool kept = false;
  std::vector<Canvas*> collected;
};
KeptRoots& keptRoots() {
  static KeptRoots k;
  return k;
}

// One buffer per nesting level of the walks (a handler may walk the interface again), kept between frames.
std::vector<std::vector<Canvas*>>& rootBuffers() {
  static std::vector<std::vector<Canvas*>> buffers;
  return buffers;
}

// Fills roots with the enabled root canvases in drawing order. Which canvases are roots changes only with
// the world's structure, so the list is collected again only then; the order is worked out at every walk
// (a sorting order may change at any time). Insertion sort: stable, allocation-free, and canvases are few.
void CollectRootCanvases(std::vector<Canvas*>& roots) {
  KeptRoots& k = keptRoots();
  const World& w = World::Get();
  if (!k.kept || w.serial() != k.world || w.structureVersion() != k.structure) {
    k.collected.clear();
    w.ForEachComponent<Canvas>([&k](Canvas& c) {
      if (c.enabled() && c.isRootCanvas()) k.collected.push_back(&c);
    });
    k.kept = true;
    k.world = w.serial();
    k.structure = w.structureVersion();
  }
  roots.assign(k.collected.begin(), k.collected.end());
  for (std::size_t i = 1; i < roots.size(); ++i)
    for (std::size_t j = i; j > 0 && DrawsBefore(roots[j], roots[j - 1]); --j) std::swap(roots[j], roots[j - 1]);
}

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// World-space canvases (a health bar over a character) are drawn over the 3D picture, so without this they
// would show through walls: one is left out while a solid collider stands between the camera and the
// canvas's origin. The object the canvas hangs from (its character) and that object's parts do not hide it.
bool HiddenByScenery(const Canvas& canvas, const Camera* camera) {
  if (!camera) return false;
  const Vec3 eye = camera->transform().position();
  const Vec3 at = canvas.transform().position();
  const Vec3 d = at - eye;
  const float distance = glm::length(d);
  if (distance < 1e-4f) return false;
  const std::optional<RaycastHit> hit =
      Physics::Raycast(eye, d / distance, distance, kDefaultRaycastLayers, QueryTriggers::Ignore);
  if (!hit || !hit->collider) return false;
  const Transform* bearer = canvas.transform().parent();
  const Transform& struck = hit->collider->transform();
  return !(bearer && (&struck == bearer || struck.IsChildOf(*bearer)));
}

}  // namespace

namespace Ui {

namespace {
// Brings the kept layout up to date for these roots: kept as it is while nothing it depends on changed, or
// after a structure change elsewhere in the world once the trees are found unchanged; laid out afresh
// otherwise.
void Refresh(UiLayoutCache& cache, const std::vector<Canvas*>& roots) {
  switch (cache.Check(roots)) {
    case UiLayoutCache::Standing::Holds:
      cache.UpdateElements();
      cache.NoteReuse();
      return;
    case UiLayoutCache::Standing::TreesToCheck: {
      cache.NoteTreeCheck();
      bool same = true;
      for (std::size_t i = 0; i < roots.size() && same; ++i) {
        std::size_t next = cache.canvasFirst(i);
        const std::size_t end = cache.canvasEnd(i);
        same = SameTree(roots[i]->owner(), *roots[i], {}, -1, cache, next, end) && next == end;
      }
      if (same) {
        cache.AdoptTrees();
        cache.UpdateElements();
        cache.NoteReuse();
        return;
      }
      break;
    }
    case UiLayoutCache::Standing::Stale: break;
  }
  cache.Begin(roots);
  const auto keep = [&cache](const UiElement& e, int parent, const Rect& r) { return cache.Add(e, parent, r); };
  for (Canvas* c : roots) {
    cache.StartCanvas(*c);
    Visit(c->owner(), *c, nullptr, c->rootRect(), {}, true, c->renderMode == CanvasRenderMode::WorldSpace, -1, keep);
    cache.EndCanvas();
  }
  cache.Finish();
}

// Runs body(roots, outermost) over the root canvases in drawing order. Only the outermost walk uses the kept
// layout; a walk nested in a handler lays out afresh and leaves the kept layout alone.
template <class Body>
void WithRoots(Body&& body) {
  std::vector<std::vector<Canvas*>>& buffers = rootBuffers();
  static std::size_t depth = 0;
  if (buffers.size() <= depth) buffers.resize(depth + 1);
  std::vector<Canvas*> roots = std::move(buffers[depth]);
  ++depth;
  CollectRootCanvases(roots);
  const bool outermost = depth == 1;
  if (outermost) Refresh(UiLayoutCache::Get(), roots);
  body(roots, outermost);
  --depth;
  buffers[depth] = std::move(roots);
}

// The walk behind ForEachElement and RaycastAll. worldSpace false leaves world-space canvases out of what
// fn sees (they take no pointer), and so their scenery check and screen mapping too.
void Walk(const std::function<void(const UiElement&)>& fn, bool worldSpace) {
  WithRoots([&fn, worldSpace](const std::vector<Canvas*>& roots, bool outermost) {
    UiLayoutCache& cache = UiLayoutCache::Get();
    const auto handOn = [&fn](const UiElement& e, int, const Rect&) {
      fn(e);
      return 0;
    };
    // The main camera and its view once per walk: world-space canvases (health bars over characters) map
    // every corner through it, and looking it up searches the scene.
    const Camera* camera = nullptr;
    CameraView view;
    bool cameraLooked = false;
    for (Canvas* c : roots) {
      if (c->renderMode == CanvasRenderMode::WorldSpace) {
        if (!worldSpace) continue;
        if (!cameraLooked) {
          camera = Camera::main();
          if (camera) view = CameraView::Of(*camera);
          cameraLooked = true;
        }
        if (HiddenByScenery(*c, camera)) continue;
        if (outermost && camera) cache.EmitProjected(*c, view, fn);
        else Visit(c->owner(), *c, camera, c->rootRect(), {}, true, false, -1, handOn);
      } else if (outermost) {
        cache.Emit(*c, fn);
      } else {
        Visit(c->owner(), *c, camera, c->rootRect(), {}, true, false, -1, handOn);
      }
    }
  });
}
}  // namespace

void ForEachElement(const std::function<void(const UiElement&)>& fn) { Walk(fn, true); }

bool QuadContains(const Vec2 q[4], Vec2 p) {
  // Inside when p is on the same side of all four edges; edges are half-open like Rect::Contains.
  bool pos = false, neg = false;
  for (int i = 0; i < 4; ++i) {
    float c = Cross(q[(i + 1) % 4] - q[i], p - q[i]);
    if (c > 0.0f) pos = true;
    if (c < 0.0f) neg = true;
    if (c == 0.0f && (i == 1 || i == 2)) return false;  // right and top edges are outside
  }
  return !(pos && neg);
}

std::vector<SceneObject*> RaycastAll(Vec2 p) {
  std::vector<SceneObject*> hits;
  std::vector<bool> modalHit;
  bool anyModal = false;
  Walk([&](const UiElement& e) {
    anyModal = anyModal || e.modal;
    if (!e.graphic || !e.graphic->raycastTarget || !e.blocksRaycasts) return;
    if (QuadContains(e.corners, p)) {
      hits.push_back(e.object);
      modalHit.push_back(e.modal);
    }
  }, false);
  // A modal layer anywhere on screen takes the pointer from everything outside modal layers, even where
  // it does not cover: a panel in front of the game leaves no control of the game live.
  if (anyModal) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < hits.size(); ++i)
      if (modalHit[i]) hits[kept++] = hits[i];
    hits.resize(kept);
  }
  std::reverse(hits.begin(), hits.end());
  return hits;
}

bool ModalShowing() {
  bool any = false;
  World::Get().ForEachComponent<ModalLayer>([&any](ModalLayer& m) {
    if (m.enabled() && m.takesPointer && m.owner().activeInHierarchy() && m.owner().GetComponentInParent<Canvas>())
      any = true;
  });
  return any;
}

SceneObject* HitTest(Vec2 p) {
  // RaycastAll's first answer without its lists: the last element hit in drawing order, or the last modal
  // one when a modal layer shows. Called for every touch and by the camera every frame: the outermost test
  // reads the kept list of the elements that take the pointer; one nested in a walk's handler walks afresh
  // (the handler captures one pointer, which std::function holds in place, so neither allocates).
  struct Search {
    Vec2 p;
    bool served = false, anyModal = false;
    SceneObject* top = nullptr;
    SceneObject* topModal = nullptr;
  } search{p};
  Search* const at = &search;
  WithRoots([at](const std::vector<Canvas*>&, bool outermost) {
    if (!outermost) return;
    at->top = UiLayoutCache::Get().HitTest(at->p);
    at->served = true;
  });
  if (search.served) return search.top;
  Walk([at](const UiElement& e) {
    at->anyModal = at->anyModal || e.modal;
    if (!e.graphic || !e.graphic->raycastTarget || !e.blocksRaycasts) return;
    if (!QuadContains(e.corners, at->p)) return;
    at->top = e.object;
    if (e.modal) at->topModal = e.object;
  }, false);
  return search.anyModal ? search.topModal : search.top;
}

void ReserveCanvases(std::size_t canvases) {
  keptRoots().collected.reserve(canvases);
  std::vector<std::vector<Canvas*>>& buffers = rootBuffers();
  if (buffers.empty()) buffers.resize(1);
  buffers[0].reserve(canvases);
  UiLayoutCache::Get().ReserveCanvases(canvases);
}

bool IsPointerOverElement(Vec2 p) { return HitTest(p) != nullptr; }

}  // namespace Ui

}  // namespace peek
