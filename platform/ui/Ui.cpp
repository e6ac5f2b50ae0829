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

// canvasUnits: the elements' corners stay in canvas units (a world-space canvas's kept layout, mapped to the
// screen through the camera at every walk) and every element is handed on.
void Visit(SceneObject& obj, const Canvas& canvas, const Camera* camera, const Rect& parentRect, float alpha,
           bool blocks, bool modal, bool onTop, bool isRoot, bool canvasUnits,
           const std::function<void(const UiElement&)>& fn) {
  if (!obj.activeInHierarchy()) return;
  if (const ModalLayer* m = obj.GetComponent<ModalLayer>(); m && m->enabled()) {
    onTop = true;
    modal = modal || m->takesPointer;
  }
  if (const CanvasGroup* g = obj.GetComponent<CanvasGroup>(); g && g->enabled()) {
    alpha *= g->alpha();
    blocks = blocks && g->blocksRaycasts;
  }
  Rect r = parentRect;
  const RectTransform* rt = obj.GetComponent<RectTransform>();
  if (isRoot) {
    r = canvas.rootRect();
  } else if (rt) {
    r = rt->LayoutIn(parentRect);
  }
  if (rt) {
    UiElement e;
    e.object = &obj;
    e.canvas = &canvas;
    e.alpha = alpha;
    e.blocksRaycasts = blocks;
    e.modal = modal;
    e.onTop = onTop;
    Graphic* g = obj.GetComponent<Graphic>();
    e.graphic = (g && g->enabled()) ? g : nullptr;
    if (canvasUnits) {
      rt->CanvasCornersFor(r, e.corners);
      fn(e);
    } else if (rt->CornersFor(canvas, r, e.corners, camera)) {
      fn(e);
    }
  }
  for (Transform* child : obj.transform().children())
    Visit(child->owner(), canvas, camera, r, alpha, blocks, modal, onTop, false, canvasUnits, fn);
}

// World-space canvases first (they sit under the screen overlay), then by sorting order.
bool DrawsBefore(const Canvas* a, const Canvas* b) {
  const bool aw = a->renderMode == CanvasRenderMode::WorldSpace, bw = b->renderMode == CanvasRenderMode::WorldSpace;
  if (aw != bw) return aw;
  return a->sortingOrder < b->sortingOrder;
}

// Fills roots with the enabled root canvases in drawing order. Insertion sort: stable, allocation-free, and
// canvases are few.
void CollectRootCanvases(std::vector<Canvas*>& roots) {
  roots.clear();
  World::Get().ForEachComponent<Canvas>([&roots](Canvas& c) {
    if (c.enabled() && c.isRootCanvas()) roots.push_back(&c);
  });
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
// The walk behind ForEachElement and the hit tests. worldSpace false leaves world-space canvases out of
// what fn sees (they take no pointer), and so their scenery check and screen mapping too.
void Walk(const std::function<void(const UiElement&)>& fn, bool worldSpace) {
  // The main camera once per walk: world-space canvases (health bars over characters) map every corner
  // through it, and looking it up searches the scene.
  const Camera* camera = nullptr;
  bool cameraLooked = false;
  // One buffer per nesting level (a handler may walk the interface again), kept between frames.
  static std::vector<std::vector<Canvas*>> buffers;
  static std::size_t depth = 0;
  if (buffers.size() <= depth) buffers.resize(depth + 1);
  std::vector<Canvas*> roots = std::move(buffers[depth]);
  ++depth;
  CollectRootCanvases(roots);
  // The outermost walk lays the canvases out only when something they depend on changed; a walk nested in
  // a handler lays out afresh and leaves the kept layout alone. A world-space canvas is kept in its own
  // units and mapped through the camera at every walk: the character it hangs over moves, its layout not.
  UiLayoutCache& cache = UiLayoutCache::Get();
  const bool outermost = depth == 1;
  const bool reuse = outermost && cache.Matches(roots);
  if (reuse) cache.NoteReuse();
  if (outermost && !reuse) cache.Begin(roots);
  const auto keep = [&cache](const UiElement& e) { cache.Add(e); };
  for (Canvas* c : roots) {
    if (c->renderMode == CanvasRenderMode::WorldSpace) {
      if (outermost && !reuse) {
        cache.StartCanvas(*c);
        Visit(c->owner(), *c, nullptr, c->rootRect(), 1.0f, true, false, false, true, true, keep);
        cache.EndCanvas();
      }
      if (!worldSpace) continue;
      if (!cameraLooked) {
        camera = Camera::main();
        cameraLooked = true;
      }
      if (HiddenByScenery(*c, camera)) continue;
      if (outermost) {
        cache.EmitProjected(*c, camera, fn);
      } else {
        Visit(c->owner(), *c, camera, c->rootRect(), 1.0f, true, false, false, true, false, fn);
      }
    } else if (reuse) {
      cache.Emit(*c, fn);
    } else if (outermost) {
      cache.StartCanvas(*c);
      Visit(c->owner(), *c, camera, c->rootRect(), 1.0f, true, false, false, true, false, keep);
      cache.EndCanvas();
      cache.Emit(*c, fn);
    } else {
      Visit(c->owner(), *c, camera, c->rootRect(), 1.0f, true, false, false, true, false, fn);
    }
  }
  if (outermost && !reuse) cache.Finish();
  --depth;
  buffers[depth] = std::move(roots);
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
  // one when a modal layer shows. Called for every touch and by the camera every frame, so it allocates
  // nothing (the walk's handler captures one pointer, which std::function holds in place).
  struct Search {
    Vec2 p;
    bool anyModal = false;
    SceneObject* top = nullptr;
    SceneObject* topModal = nullptr;
  } search{p};
  Search* const at = &search;
  Walk([at](const UiElement& e) {
    at->anyModal = at->anyModal || e.modal;
    if (!e.graphic || !e.graphic->raycastTarget || !e.blocksRaycasts) return;
    if (!QuadContains(e.corners, at->p)) return;
    at->top = e.object;
    if (e.modal) at->topModal = e.object;
  }, false);
  return search.anyModal ? search.topModal : search.top;
}

bool IsPointerOverElement(Vec2 p) { return HitTest(p) != nullptr; }

}  // namespace Ui

}  // namespace peek
