// The kept overlay layout and the checks that it still holds.
#include "platform/ui/UiLayoutCache.h"

#include <cmath>
#include <cstring>

#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"

namespace peek {

UiLayoutCache& UiLayoutCache::Get() {
  static UiLayoutCache cache;
  return cache;
}

UiLayoutCache::ElementInputs UiLayoutCache::InputsOf(const UiElement& e) {
  ElementInputs in;
  in.rect = e.object ? e.object->GetComponent<RectTransform>() : nullptr;
  if (!in.rect) return in;
  in.anchorMin = in.rect->anchorMin;
  in.anchorMax = in.rect->anchorMax;
  in.pivot = in.rect->pivot;
  in.sizeDelta = in.rect->sizeDelta;
  in.anchoredPosition = in.rect->anchoredPosition;
  in.scale = e.object->transform().localScale();
  in.rotation = e.object->transform().localRotation();
  in.worldRoot = e.canvas && e.canvas->renderMode == CanvasRenderMode::WorldSpace && e.object == &e.canvas->owner();
  in.raycastTarget = e.graphic && e.graphic->raycastTarget;
  return in;
}

namespace {
// Whether two values differ in any bit: one pass without branches over the settings of every element of
// every walk (a value changed from 0 to -0 counts as a change, and lays that element out once more).
template <class T>
std::uint32_t Differs(const T& a, const T& b) {
  static_assert(sizeof(T) % sizeof(std::uint32_t) == 0);
  std::uint32_t wa[sizeof(T) / 4], wb[sizeof(T) / 4];
  std::memcpy(wa, &a, sizeof(T));
  std::memcpy(wb, &b, sizeof(T));
  std::uint32_t d = 0;
  for (std::size_t k = 0; k < sizeof(T) / 4; ++k) d |= wa[k] ^ wb[k];
  return d;
}
}  // namespace

bool UiLayoutCache::SettingsUnchanged(const ElementInputs& in) {
  const RectTransform* r = in.rect;
  std::uint32_t d = Differs(r->anchorMin, in.anchorMin) | Differs(r->anchorMax, in.anchorMax) |
                    Differs(r->pivot, in.pivot) | Differs(r->sizeDelta, in.sizeDelta) |
                    Differs(r->anchoredPosition, in.anchoredPosition);
  if (!in.worldRoot) {
    const Transform& t = r->transform();
    d |= Differs(t.localScale(), in.scale) | Differs(t.localRotation(), in.rotation);
  }
  return d == 0;
}

std::size_t UiLayoutCache::UpdateElements() {
  // The pointers are good while the world's structure is unchanged, or once the trees were checked. An
  // element comes after the element above it, so one pass in order sees a parent redone before its children.
  std::size_t redone = 0;
  bool targetsChanged = false;
  redone_.resize(inputs_.size());
  constexpr std::size_t kAhead = 4;  // the elements' components lie apart in memory: ask for them early
  for (std::size_t i = 0; i < inputs_.size(); ++i) {
    if (i + kAhead < inputs_.size())
      if (const RectTransform* ahead = inputs_[i + kAhead].rect) {
        __builtin_prefetch(ahead);
        __builtin_prefetch(&ahead->owner());
      }
    ElementInputs& in = inputs_[i];
    UiElement& e = elements_[i];
    redone_[i] = 0;
    if (const Graphic* g = e.graphic; g && g->raycastTarget != in.raycastTarget) {
      in.raycastTarget = g->raycastTarget;
      targetsChanged = true;
    }
    if (!in.rect) continue;
    const bool below = in.parent >= 0 && redone_[static_cast<std::size_t>(in.parent)];
    if (!below && SettingsUnchanged(in)) continue;
    redone_[i] = 1;
    ++redone;
    const ElementInputs fresh = InputsOf(e);
    in.anchorMin = fresh.anchorMin;
    in.anchorMax = fresh.anchorMax;
    in.pivot = fresh.pivot;
    in.sizeDelta = fresh.sizeDelta;
    in.anchoredPosition = fresh.anchoredPosition;
    in.scale = fresh.scale;
    in.rotation = fresh.rotation;
    // As the top-down walk lays it out: a canvas's own object takes the canvas's rectangle, any other
    // element lays out in the rectangle of the element above (the canvas's when there is none).
    const Canvas& canvas = *e.canvas;
    const Rect parentRect = in.parent >= 0 ? inputs_[static_cast<std::size_t>(in.parent)].laidOut : canvas.rootRect();
    in.laidOut = e.object == &canvas.owner() ? canvas.rootRect() : in.rect->LayoutIn(parentRect);
    e.height = in.laidOut.height;
    if (canvas.renderMode == CanvasRenderMode::WorldSpace) in.rect->CanvasCornersFor(in.laidOut, e.corners);
    else in.rect->CornersFor(canvas, in.laidOut, e.corners, nullptr);
  }
  if (targetsChanged) RebuildTargets();
  if (redone > 0) {
    ++counters_.elementUpdates;
    counters_.elementsLaidOut += redone;
  }
  return redone;
}

void UiLayoutCache::RebuildTargets() {
  targets_.clear();
  for (std::size_t i = 0; i < elements_.size(); ++i) {
    const UiElement& e = elements_[i];
    if (e.canvas->renderMode != CanvasRenderMode::WorldSpace && e.graphic && inputs_[i].raycastTarget &&
        e.blocksRaycasts)
      targets_.push_back(static_cast<std::uint32_t>(i));
  }
}

void UiLayoutCache::CaptureGroups() {
  groups_.clear();
  World::Get().ForEachComponent<CanvasGroup>(
      [this](CanvasGroup& g) { groups_.push_back({&g, g.alpha(), g.blocksRaycasts}); }, true);
}

bool UiLayoutCache::GroupsUnchanged() const {
  for (const GroupInputs& g : groups_)
    if (g.group->alpha() != g.alpha || g.group->blocksRaycasts != g.blocksRaycasts) return false;
  return true;
}

UiLayoutCache::Standing UiLayoutCache::Check(const std::vector<Canvas*>& roots) const {
  const World& w = World::Get();
  if (!valid_ || w.serial() != world_) return Standing::Stale;
  if (Screen::width() != screenWidth_ || Screen::height() != screenHeight_) return Standing::Stale;
  if (roots.size() != roots_.size()) return Standing::Stale;
  for (std::size_t i = 0; i < roots.size(); ++i)
    if (roots[i] != roots_[i]) return Standing::Stale;
  // The kept canvases are the live roots just compared, so reading them is safe.
  for (const CanvasEntry& c : canvases_) {
    const Canvas& k = *c.canvas;
    if (static_cast<int>(k.renderMode) != c.mode || k.referenceResolution != c.referenceResolution ||
        k.matchWidthOrHeight != c.match || k.scaleWithScreenSize != c.scaleWithScreenSize ||
        k.sortingOrder != c.sortingOrder)
      return Standing::Stale;
  }
  // Kept elements and groups may be gone once the structure changed: only the trees' check may look at them.
  if (w.structureVersion() != structure_) return Standing::TreesToCheck;
  return GroupsUnchanged() ? Standing::Holds : Standing::Stale;
}

bool UiLayoutCache::SameElement(std::size_t i, const UiElement& e, const RectTransform* rect, int parent) const {
  const UiElement& k = elements_[i];
  return k.object == e.object && inputs_[i].rect == rect && inputs_[i].parent == parent && k.graphic == e.graphic &&
         k.canvas == e.canvas && k.alpha == e.alpha && k.blocksRaycasts == e.blocksRaycasts && k.modal == e.modal &&
         k.onTop == e.onTop;
}

void UiLayoutCache::AdoptTrees() {
  // Every kept element was just found alive in its place, and the groups' effect on each (opacity, pointer
  // switch) was compared; the groups are listed afresh, since one of them may be gone.
  structure_ = World::Get().structureVersion();
  CaptureGroups();
}

void UiLayoutCache::Reserve(std::size_t elements, std::size_t groups) {
  elements_.reserve(elements);
  inputs_.reserve(elements);
  targets_.reserve(elements);
  redone_.reserve(elements);
  groups_.reserve(groups);
}

void UiLayoutCache::ReserveCanvases(std::size_t canvases) {
  roots_.reserve(canvases);
  canvases_.reserve(canvases);
}

void UiLayoutCache::Begin(const std::vector<Canvas*>& roots) {
  const World& w = World::Get();
  valid_ = false;
  world_ = w.serial();
  structure_ = w.structureVersion();
  screenWidth_ = Screen::width();
  screenHeight_ = Screen::height();
  roots_.assign(roots.begin(), roots.end());
  canvases_.clear();
  elements_.clear();
  inputs_.clear();
  targets_.clear();
  anyModal_ = false;
  CaptureGroups();
}

void UiLayoutCache::StartCanvas(const Canvas& canvas) {
  CanvasEntry c;
  c.canvas = &canvas;
  c.mode = static_cast<int>(canvas.renderMode);
  c.referenceResolution = canvas.referenceResolution;
  c.match = canvas.matchWidthOrHeight;
  c.scaleWithScreenSize = canvas.scaleWithScreenSize;
  c.sortingOrder = canvas.sortingOrder;
  c.first = elements_.size();
  canvases_.push_back(c);
  if (canvas.renderMode == CanvasRenderMode::WorldSpace) ++counters_.worldSpaceLayouts;
  else ++counters_.overlayLayouts;
}

int UiLayoutCache::Add(const UiElement& e, int parent, const Rect& laidOut) {
  const int index = static_cast<int>(elements_.size());
  elements_.push_back(e);
  inputs_.push_back(InputsOf(e));
  inputs_.back().parent = parent;
  inputs_.back().laidOut = laidOut;
  ++counters_.elementsLaidOut;
  if (e.canvas && e.canvas->renderMode != CanvasRenderMode::WorldSpace) {
    anyModal_ = anyModal_ || e.modal;
    if (e.graphic && e.graphic->raycastTarget && e.blocksRaycasts) targets_.push_back(static_cast<std::uint32_t>(index));
  }
  return index;
}

SceneObject* UiLayoutCache::HitTest(Vec2 pos) const {
  // Later in drawing order is on top, so the search runs backwards and stops at the first answer.
  for (std::size_t k = targets_.size(); k-- > 0;) {
    const UiElement& e = elements_[targets_[k]];
    if ((!anyModal_ || e.modal) && Ui::QuadContains(e.corners, pos)) return e.object;
  }
  return nullptr;
}

void UiLayoutCache::EndCanvas() { canvases_.back().count = elements_.size() - canvases_.back().first; }

void UiLayoutCache::Finish() {
  // Laying out reads no structure it changes; if a walk's handler changed something, the next walk sees it.
  valid_ = World::Get().structureVersion() == structure_;
}

void UiLayoutCache::Emit(const Canvas& canvas, const std::function<void(const UiElement&)>& fn) const {
  for (const CanvasEntry& c : canvases_) {
    if (c.canvas != &canvas) continue;
    for (std::size_t i = c.first; i < c.first + c.count; ++i) fn(elements_[i]);
    return;
  }
}

CameraView CameraView::Of(const Camera& camera) {
  CameraView v;
  v.viewProjection = camera.projectionMatrix() * camera.viewMatrix();
  v.eye = camera.transform().position();
  v.forward = camera.transform().forward();
  v.width = static_cast<float>(Screen::width());
  v.height = static_cast<float>(Screen::height());
  return v;
}

namespace {
// Canvas units of one world-space canvas to screen pixels, as Canvas::ToScreen maps them, with the canvas's
// matrix worked out once for all its corners.
struct CanvasToScreen {
  const CameraView& view;
  Mat4 canvasToWorld{1.0f};
  CanvasToScreen(const Canvas& canvas, const CameraView& v)
      : view(v), canvasToWorld(canvas.transform().localToWorldMatrix()) {}
  // m * (x, y, z, 1), summed in the order the matrix library sums a product with a vector, so the result
  // is the same to the bit, but worked out in place: four corners of every world-space element every walk.
  static Vec4 TimesPoint(const Mat4& m, float x, float y, float z) {
    return (m[0] * x + m[1] * y) + (m[2] * z + m[3]);
  }
  bool Map(Vec2 p, Vec2* out) const {
    const Vec3 world = Vec3(TimesPoint(canvasToWorld, p.x, p.y, 0.0f));
    if (glm::dot(world - view.eye, view.forward) <= 0.0f) return false;  // behind the camera
    const Vec4 clip = TimesPoint(view.viewProjection, world.x, world.y, world.z);
    if (std::abs(clip.w) < 1e-7f) {
      *out = {0.0f, 0.0f};
      return true;
    }
    *out = {(clip.x / clip.w * 0.5f + 0.5f) * view.width, (clip.y / clip.w * 0.5f + 0.5f) * view.height};
    return true;
  }
};
}  // namespace

void UiLayoutCache::EmitProjected(const Canvas& canvas, const CameraView& view,
                                  const std::function<void(const UiElement&)>& fn) {
  for (const CanvasEntry& c : canvases_) {
    if (c.canvas != &canvas) continue;
    const CanvasToScreen map(canvas, view);
    for (std::size_t i = c.first; i < c.first + c.count; ++i) {
      UiElement e = elements_[i];
      Vec2 inCanvas[4] = {e.corners[0], e.corners[1], e.corners[2], e.corners[3]};
      // The canvas's own rectangle takes its turn and scale now (they are not part of the kept layout).
      if (ElementInputs& in = inputs_[i]; in.worldRoot && in.rect) {
        const Transform& t = in.rect->transform();
        const Rect r = canvas.rootRect();
        if (Differs(t.localRotation(), in.rootTurn) | Differs(t.localScale(), in.rootScale) | Differs(r, in.rootRect)) {
          in.rect->CanvasCornersFor(r, in.rootCorners);
          in.rootTurn = t.localRotation();
          in.rootScale = t.localScale();
          in.rootRect = r;
        }
        for (int k = 0; k < 4; ++k) inCanvas[k] = in.rootCorners[k];
      }
      bool inFront = true;
      for (int k = 0; k < 4 && inFront; ++k) inFront = map.Map(inCanvas[k], &e.corners[k]);
      if (inFront) fn(e);
    }
    return;
  }
}

}  // namespace peek
