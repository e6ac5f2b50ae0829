// Pointer delivery and canvas drawing.
#include "platform/ui/UiService.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Font.h"
#include "platform/render/Pictures.h"
#include "platform/render/RenderService.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayoutCache.h"
#include "platform/ui/Text.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Ui.h"

namespace peek {

namespace {
// Turns pointer events into calls on one pressed Selectable, and draws the canvases' graphics into
// the renderer's two overlays. PointerDown finds the target by hit test and keeps it with the
// pointer's id; later events count only for that id, until a release or cancel clears both.
// OnSceneLoaded reserves room for layout and drawing ahead of the OnRender walks.
UiService* g_current = nullptr;

Selectable* SelectableAt(Vec2 pos) {
  SceneObject* hit = Ui::HitTest(pos);
  return hit ? hit->GetComponentInParent<Selectable>() : nullptr;
}
}  // namespace

void SamplePointerInput(UiService& service);  // PointerInput.cpp

UiService::UiService() { g_current = this; }
UiService::~UiService() {
  // A newer service may have replaced this one in g_current, and its pointer must stay.
  if (g_current == this) g_current = nullptr;
}

UiService* UiService::Current() { return g_current; }

void UiService::OnSampleInput(float) {
  SamplePointerInput(*this);
}

void UiService::PointerDown(int id, Vec2 pos) {
  if (pointerId_ >= 0) return;  // one finger at a time works the interface
  Selectable* s = SelectableAt(pos);
  // A press that finds no target leaves pointerId_ at -1, so sliding onto a control afterwards
  // does not press it.
  if (!s || !s->IsInteractable()) return;
  pointerId_ = id;
  pressed_ = s;
  s->OnPointerDown(pos);
}

void UiService::PointerMove(int id, Vec2 pos) {
  if (id != pointerId_) return;
  if (Selectable* s = pressed_.Get(); s && s->IsInteractable()) s->OnPointerDrag(pos);
}

void UiService::PointerUp(int id, Vec2 pos) {
  if (id != pointerId_) return;
  Selectable* s = pressed_.Get();
  // Comes after reading pressed_, which it resets, and before OnPointerUp, so code run from there
  // already sees no press held.
  ReleasePointer();
  if (!s) return;
  const bool interactable = s->IsInteractable();
  // The target hears of the release even when it became non-interactable or the pointer left it;
  // the flag is true only if neither happened.
  s->OnPointerUp(pos, interactable && SelectableAt(pos) == s);
}

void UiService::CancelPointer(int id) {
  if (id != pointerId_) return;
  Selectable* s = pressed_.Get();
  ReleasePointer();
  if (s) s->OnPointerUp(Vec2(-1.0f), false);
}

void UiService::ReleasePointer() {
  pointerId_ = -1;
  pressed_.Reset();
}

void UiService::OnSceneLoaded(const nlohmann::json&) {
  Font::Shared();
  Gui::ReserveRecord();
  World& w = World::Get();
  std::size_t elements = 0, groups = 0, canvases = 0, quads = 0, graphics = 0;
  w.ForEachComponent<Image>([&](Image& image) {
    Pictures::Find(image.sprite);
    ++quads;
    ++graphics;
  }, true);
  w.ForEachComponent<Text>([&](Text& text) {
    text.ReserveLayout();
    quads += text.reservedGlyphs();
    ++graphics;
  }, true);
  w.ForEachComponent<RectTransform>([&elements](RectTransform&) { ++elements; }, true);
  w.ForEachComponent<CanvasGroup>([&groups](CanvasGroup&) { ++groups; }, true);
  w.ForEachComponent<Canvas>([&canvases](Canvas&) { ++canvases; }, true);
  UiLayoutCache::Get().Reserve(elements, groups);
  Ui::ReserveCanvases(canvases);
  // Both overlays may hold every element (the top one is appended to the other before drawing), with room
  // for what the immediate-mode pass draws besides; a batch per graphic at most.
  if (RenderService* render = RenderService::Current()) {
    constexpr std::size_t kImmediateQuads = 512, kImmediateBatches = 64;
    // With 100 images and texts reserving 400 glyphs, quads is 500 and each overlay needs 1012;
    // one that already has that capacity is left alone, whatever its batch room.
    for (Overlay* o : {&render->overlay(), &render->topOverlay()})
      if (o->quadCapacity() < quads + kImmediateQuads) o->Reserve(quads + kImmediateQuads, graphics + kImmediateBatches);
  }
}

void UiService::DrawCanvases(Overlay& overlay, Overlay& top) {
  Ui::ForEachElement([&](const UiElement& e) {
    // Elements at zero opacity are skipped, so they add nothing to either overlay.
    if (e.graphic && e.alpha > 0.0f) e.graphic->Draw(e.onTop ? top : overlay, e);
  });
}

void UiService::OnRender() {
  RenderService* render = RenderService::Current();
  if (!render) return;
  DrawCanvases(render->overlay(), render->topOverlay());
}

}  // namespace peek
