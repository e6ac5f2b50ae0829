// The hit marker and kill confirmation: timing on the unscaled clock (a kill that ends the level still
// shows while the game pauses) and the strokes.
#include "health/HitMarker.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Clock.h"
#include "platform/core/Screen.h"
#include "platform/ui/Gui.h"

using peek::Color;
using peek::Vec2;

// Keeps the times of the last hit and last kill and derives what is drawn from their age. Confirm
// reaches the live component through `instance` and stamps the times; the interface pass turns
// them into strengths falling from 1 to 0. Nothing needs resetting when a display ends, and a new
// hit restarts it.
peek::LiveInstance<HitMarker> HitMarker::instance;

namespace {
// Falls linearly: 0.09 s into a 0.18 s span gives 0.5. The far-past initial stamps lie beyond the
// span, so nothing shows before the first hit.
float Fade(float since, float span) { return since < 0.0f || since > span ? 0.0f : 1.0f - since / span; }
}  // namespace

void HitMarker::Describe(peek::TypeBuilder<HitMarker>& t) {
  t.Field("hitTime", &HitMarker::hitTime).RangeAbove(0)
      .Field("killTime", &HitMarker::killTime).RangeAbove(0)
      .Field("size", &HitMarker::size).RangeAbove(0)
      .Field("hitColor", &HitMarker::hitColor)
      .Field("killColor", &HitMarker::killColor);
}

void HitMarker::OnCreate() { instance = this; }

void HitMarker::OnDestroy() {
  // A newer marker may already hold the slot, and it must stay registered.
  if (instance == this) instance = nullptr;
}

void HitMarker::Confirm(bool killed) {
  HitMarker* m = instance;
  if (!m) return;
  const float now = peek::Time::unscaledTime();
  m->lastHit_ = now;
  if (killed) {
    m->lastKill_ = now;
    ++m->kills_;
  }
}

// The floor keeps Fade from dividing by a zero span.
float HitMarker::HitStrength() const { return Fade(peek::Time::unscaledTime() - lastHit_, std::max(hitTime, 1e-3f)); }
float HitMarker::KillStrength() const { return Fade(peek::Time::unscaledTime() - lastKill_, std::max(killTime, 1e-3f)); }

void HitMarker::OnInterfacePass() {
  const float hit = HitStrength(), kill = KillStrength();
  if (hit <= 0.0f && kill <= 0.0f) return;
  const float h = static_cast<float>(peek::Screen::height());
  const float scale = h / 720.0f;
  const Vec2 c{static_cast<float>(peek::Screen::width()) * 0.5f, h * 0.5f};
  const bool isKill = kill > 0.0f;
  // A kill's strokes start wide and settle; a hit's are small and fade.
  const float reach = std::max(size, 1.0f) * scale * (isKill ? 1.35f + 0.5f * kill : 1.0f);
  const float inner = reach * 0.45f, width = (isKill ? 4.5f : 3.0f) * scale;
  Color colour = isKill ? killColor : hitColor;
  // Doubling holds a kill at full opacity until its strength drops below 0.5, which is 0.45 s into
  // the default 0.9 s.
  colour.a *= isKill ? std::min(1.0f, kill * 2.0f) : hit;
  const Color shade{0.0f, 0.0f, 0.0f, colour.a * 0.6f};
  for (int i = 0; i < 4; ++i) {
    // Bit 0 of i picks the horizontal sign and bit 1 the vertical, giving the four diagonals.
    const Vec2 d{(i & 1) ? 0.7071f : -0.7071f, (i & 2) ? 0.7071f : -0.7071f};
    peek::Gui::FillLine(c + d * inner, c + d * reach, width + 2.0f * scale, shade);
    peek::Gui::FillLine(c + d * inner, c + d * reach, width, colour);
  }
  if (isKill) {
    peek::GuiStyle style;
    style.fontSize = static_cast<int>(26.0f * scale);
    style.alignment = peek::TextAnchor::MiddleCenter;
    style.textColor = {1.0f, 1.0f, 1.0f, colour.a};
    peek::Gui::Label(peek::Gui::FromTopLeft(c.x - 200.0f * scale, c.y + reach + 8.0f * scale, 400.0f * scale, 36.0f * scale),
                     "ELIMINATED", style);
  }
}
