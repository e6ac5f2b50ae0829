// The kept overlay layout and the checks that it still holds.
#include "platform/ui/UiLayoutCache.h"

#include <cmath>

#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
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
  return in;
}

bool UiLayoutCache::ElementsUnchanged() const {
  // The pointers are good while the world's structure is unchanged (checked first).
  for (const ElementInputs& in : inputs_) {
    const RectTransform* r = in.rect;
    if (!r) continue;
    if (r->anchorMin != in.anchorMin || r->anchorMax != in.anchorMax || r->pivot != in.pivot ||
        r->sizeDelta != in.sizeDelta || r->anchoredPosition != in.anchoredPosition)
      return false;
    if (in.worldRoot) continue;
    const Transform& t = r->transform();
    if (t.localScale() != in.scale || t.localRotation() != in.rotation) return false;
  }
  return true;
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

bool UiLayoutCache::Matches(const std::vector<Canvas*>& roots) const {
  const World& w = World::Get();
  if (!valid_ || w.serial() != world_ || w.structureVersion() != structure_) return false;
  if (Screen::width() != screenWidth_ || Screen::height() != screenHeight_) return false;
  if (roots.size() != roots_.size()) return false;
  for (std::size_t i = 0; i < roots.size(); ++i)
    if (roots[i] != roots_[i]) return false;
  for (const CanvasEntry& c : canvases_) {
    const Canvas& k = *c.canvas;
    if (static_cast<int>(k.renderMode) != c.mode || k.referenceResolution != c.referenceResolution ||
        k.matchWidthOrHeight != c.match || k.scaleWithScreenSize != c.scaleWithScreenSize ||
        k.sortingOrder != c.sortingOrder)
      return false;
  }
  return GroupsUnchanged() && ElementsUnchanged();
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

void UiLayoutCache::Add(const UiElement& e) {
  elements_.push_back(e);
  inputs_.push_back(InputsOf(e));
  ++counters_.elementsLaidOut;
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

namespace {
// Canvas units of one world-space canvas to screen pixels, as Canvas::ToScreen maps them, with the canvas's
// and the camera's matrices worked out once for all its corners.
struct CanvasToScreen {
  Mat4 canvasToWorld{1.0f}, viewProjection{1.0f};
  Vec3 eye{0.0f}, forward{0.0f, 0.0f, 1.0f};
  float width = 0.0f, height = 0.0f;
  CanvasToScreen(const Canvas& canvas, const Camera& camera)
      : canvasToWorld(canvas.transform().localToWorldMatrix()),
        viewProjection(camera.projectionMatrix() * camera.viewMatrix()),
        eye(camera.transform().position()),
        forward(camera.transform().forward()),
        width(static_cast<float>(Screen::width())),
        height(static_cast<float>(Screen::height())) {}
  bool Map(Vec2 p, Vec2* out) const {
    const Vec3 world = Vec3(canvasToWorld * Vec4(p.x, p.y, 0.0f, 1.0f));
    if (glm::dot(world - eye, forward) <= 0.0f) return false;  // behind the camera
    const Vec4 clip = viewProjection * Vec4(world, 1.0f);
    if (std::abs(clip.w) < 1e-7f) {
      *out = {0.0f, 0.0f};
      return true;
    }
    *out = {(clip.x / clip.w * 0.5f + 0.5f) * width, (clip.y / clip.w * 0.5f + 0.5f) * height};
    return true;
  }
};
}  // namespace

void UiLayoutCache::EmitProjected(const Canvas& canvas, const Camera* camera,
                                  const std::function<void(const UiElement&)>& fn) const {
  if (!camera) return;  // nothing to map through: not drawn, as ToScreen would answer
  for (const CanvasEntry& c : canvases_) {
    if (c.canvas != &canvas) continue;
    const CanvasToScreen map(canvas, *camera);
    for (std::size_t i = c.first; i < c.first + c.count; ++i) {
      UiElement e = elements_[i];
      Vec2 inCanvas[4] = {e.corners[0], e.corners[1], e.corners[2], e.corners[3]};
      // The canvas's own rectangle takes its turn and scale now (they are not part of the kept layout).
      if (inputs_[i].worldRoot && inputs_[i].rect) inputs_[i].rect->CanvasCornersFor(canvas.rootRect(), inCanvas);
      bool inFront = true;
      for (int k = 0; k < 4 && inFront; ++k) inFront = map.Map(inCanvas[k], &e.corners[k]);
      if (inFront) fn(e);
    }
    return;
  }
}

}  // namespace peek
