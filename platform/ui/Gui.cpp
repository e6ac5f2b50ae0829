// Immediate-mode drawing into the renderer's overlay, after the canvases.
#include "platform/ui/Gui.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Screen.h"
#include "platform/render/Font.h"
#include "platform/render/RenderService.h"

namespace peek::Gui {

namespace {
Color g_tint{1.0f, 1.0f, 1.0f, 1.0f};
std::uint64_t g_tintFrame = 0;

// The record of the pass: entries are reused from frame to frame (their strings keep their storage), so
// keeping it costs no allocation once the usual pictures and labels have been drawn.
std::vector<Drawn> g_drawn;
std::size_t g_drawnCount = 0;
std::uint64_t g_drawnFrame = 0;

void Remember(bool label, const std::string& name, const Rect& r) {
  if (g_drawnFrame != Time::frameCount()) {
    g_drawnFrame = Time::frameCount();
    g_drawnCount = 0;
  }
  if (g_drawnCount == g_drawn.size()) g_drawn.emplace_back();
  Drawn& d = g_drawn[g_drawnCount++];
  d.label = label;
  d.name.assign(name);
  d.rect = r;
}

Rect ToScreen(const Rect& r) { return {r.x, static_cast<float>(Screen::height()) - r.y - r.height, r.width, r.height}; }

Overlay* CurrentOverlay() {
  RenderService* s = RenderService::Current();
  return s ? &s->overlay() : nullptr;
}

const Color& Tint() {
  // The tint lasts one pass: a component that forgets to reset it cannot colour the next frame.
  if (RenderService* s = RenderService::Current(); s && s->presentedFrames() != g_tintFrame) {
    g_tint = {1.0f, 1.0f, 1.0f, 1.0f};
    g_tintFrame = s->presentedFrames();
  }
  return g_tint;
}
}  // namespace

void ReserveRecord() {
  constexpr std::size_t kEntries = 32;  // the pictures and labels of a busy pass
  g_drawn.reserve(kEntries);
}

void Label(const Rect& r, const std::string& text, const GuiStyle& style) {
  Remember(true, text, r);
  if (Overlay* o = CurrentOverlay())
    o->Text(ToScreen(r), text, static_cast<float>(std::clamp(style.fontSize, 1, 300)), style.textColor,
            style.alignment, style.wordWrap);
}

void DrawTexture(const Rect& r, const Texture& texture) {
  if (!texture) return;
  Remember(false, texture.name, r);
  Overlay* o = CurrentOverlay();
  if (!o) return;
  const Rect s = ToScreen(r);
  const Vec2 c[4] = {{s.x, s.y}, {s.xMax(), s.y}, {s.xMax(), s.yMax()}, {s.x, s.yMax()}};
  o->Quad(c, {0.0f, 1.0f}, {1.0f, 0.0f}, Tint(), texture.id);
}

void FillQuad(const Vec2 corners[4], const Color& color) {
  Overlay* o = CurrentOverlay();
  if (!o) return;
  const float h = static_cast<float>(Screen::height());
  const Vec2 c[4] = {{corners[0].x, h - corners[0].y}, {corners[1].x, h - corners[1].y},
                     {corners[2].x, h - corners[2].y}, {corners[3].x, h - corners[3].y}};
  const Vec2 white = Font::Shared().whiteUv();
  o->Quad(c, white, white, color, kFontAtlasTexture);
}

void FillLine(Vec2 p, Vec2 q, float width, const Color& color) {
  Vec2 n{q.y - p.y, p.x - q.x};
  const float len = std::sqrt(n.x * n.x + n.y * n.y);
  if (len < 1e-4f) return;
  n *= width * 0.5f / len;
  const Vec2 c[4] = {p - n, q - n, q + n, p + n};
  FillQuad(c, color);
}

std::span<const Drawn> DrawnLastFrame() {
  if (g_drawnFrame != Time::frameCount()) return {};
  return {g_drawn.data(), g_drawnCount};
}

void SetColor(const Color& c) {
  Tint();
  g_tint = c;
}

}  // namespace peek::Gui
