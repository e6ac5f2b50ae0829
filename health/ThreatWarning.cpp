// Threat warnings: announcements from enemies, where each warning goes on the screen, and the drawing.
#include "health/ThreatWarning.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Clock.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/ui/Gui.h"

using peek::Color;
using peek::Vec2;
using peek::Vec3;

peek::LiveInstance<ThreatWarning> ThreatWarning::instance;

namespace {
constexpr float kPi = 3.14159265f;
const Color kOutline{0.05f, 0.04f, 0.03f, 0.85f};

Vec2 Rotate(Vec2 v, float a) { return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)}; }

// A quad given as four offsets from a centre (top-left coordinates).
void Quad(Vec2 c, Vec2 a, Vec2 b, Vec2 d, Vec2 e, const Color& colour) {
  const Vec2 q[4] = {c + a, c + b, c + d, c + e};
  peek::Gui::FillQuad(q, colour);
}


// The "!" drawn from bars, so it needs no font: a stem and a dot.
void Exclamation(Vec2 c, float size, const Color& colour) {
  const float w = size * 0.16f;
  peek::Gui::FillLine(c + Vec2(0, -size * 0.42f), c + Vec2(0, size * 0.12f), w, colour);
  peek::Gui::FillLine(c + Vec2(0, size * 0.26f), c + Vec2(0, size * 0.26f + w), w, colour);
}
}  // namespace

void ThreatWarning::Describe(peek::TypeBuilder<ThreatWarning>& t) {
  t.Field("leadTime", &ThreatWarning::leadTime).Range(0.1, 3)
      .Field("markerSize", &ThreatWarning::markerSize).RangeAbove(0)
      .Field("headHeight", &ThreatWarning::headHeight)
      .Field("color", &ThreatWarning::color)
      .Field("showing", &ThreatWarning::showing);
}

void ThreatWarning::OnLateUpdate() { showing = static_cast<int>(Showing().size()); }

void ThreatWarning::OnCreate() {
  instance = this;
  // Room for the warnings of a busy fight, so that announcing and showing them allocates nothing.
  constexpr std::size_t kWarnings = 32;
  threats_.reserve(kWarnings);
  showing_.reserve(kWarnings);
}

void ThreatWarning::OnSceneLoaded() {
  std::size_t shooters = 0;
  peek::World::Get().ForEachWithTag("Enemy", [&shooters](peek::SceneObject&) { ++shooters; }, true);
  threats_.reserve(shooters);
  showing_.reserve(shooters);
}

void ThreatWarning::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ThreatWarning::Announce(peek::SceneObject& shooter, float fireTime) {
  ThreatWarning* w = instance;
  if (!w) return;
  const std::uint64_t frame = peek::Time::frameCount();
  for (Threat& t : w->threats_)
    if (t.shooter.Get() == &shooter) {
      t.fireTime = fireTime;
      t.announcedFrame = frame;
      return;
    }
  // Forget warnings whose enemies are gone before adding one: the list stays as long as the enemies awake.
  std::erase_if(w->threats_, [](const Threat& t) { return !t.shooter.Get(); });
  Threat t;
  t.shooter.Reset(&shooter);
  t.fireTime = fireTime;
  t.announcedFrame = frame;
  w->threats_.push_back(t);
}

const std::vector<const ThreatWarning::Threat*>& ThreatWarning::Showing() const {
  std::vector<const Threat*>& out = showing_;
  out.clear();
  if (peek::PreferenceStore::Main().GetInt("threatWarnings", 1) == 0) return out;
  const std::uint64_t frame = peek::Time::frameCount();
  const float now = peek::Time::time();
  const float lead = std::clamp(leadTime, 0.1f, 3.0f);
  for (const Threat& t : threats_) {
    peek::SceneObject* s = t.shooter.Get();
    if (!s || !s->activeInHierarchy() || frame > t.announcedFrame + 1) continue;
    const float left = t.fireTime - now;
    if (left >= 0.0f && left <= lead) out.push_back(&t);
  }
  return out;
}

ThreatWarning::Placement ThreatWarning::Place(const peek::Camera& camera, const Vec3& world, float w, float h,
                                              float margin) {
  Placement p;
  Vec3 s = camera.WorldToScreenPoint(world);
  const Vec2 centre{w * 0.5f, h * 0.5f};
  if (s.z > 0.0f && s.x >= margin && s.x <= w - margin && s.y >= margin && s.y <= h - margin) {
    p.onScreen = true;
    p.position = {s.x, s.y};
    return p;
  }
  // Behind the camera the projection mirrors through the centre; turn it back so the arrow points the way to turn.
  Vec2 d{s.x - centre.x, s.y - centre.y};
  if (s.z <= 0.0f) d = -d;
  if (std::abs(d.x) < 1e-3f && std::abs(d.y) < 1e-3f) d = {0.0f, -1.0f};
  p.angle = std::atan2(d.y, d.x);
  // Where the ray from the centre leaves the inset rectangle.
  const float hx = std::max(centre.x - margin, 1.0f), hy = std::max(centre.y - margin, 1.0f);
  const float k = std::min(std::abs(d.x) > 1e-6f ? hx / std::abs(d.x) : 1e9f, std::abs(d.y) > 1e-6f ? hy / std::abs(d.y) : 1e9f);
  p.position = centre + d * k;
  return p;
}

// How far from the marker's centre its ticks start: they close in as the shot nears.
float ThreatWarning::MarkerReach(float size, float progress) { return size * 0.5f * (1.15f + 1.1f * (1.0f - progress)); }

void ThreatWarning::DrawMarker(Vec2 c, float size, float progress) const {
  // A diamond around a "!", with four ticks that close in on it as the shot nears.
  const float r = size * 0.5f;
  Quad(c, {0, -r - 3}, {r + 3, 0}, {0, r + 3}, {-r - 3, 0}, kOutline);
  Quad(c, {0, -r}, {r, 0}, {0, r}, {-r, 0}, color);
  Exclamation(c, size * 0.62f, kOutline);
  const float reach = MarkerReach(size, progress);
  for (int i = 0; i < 4; ++i) {
    const Vec2 dir = Rotate({0.0f, -1.0f}, kPi * 0.5f * static_cast<float>(i));
    peek::Gui::FillLine(c + dir * reach, c + dir * (reach + size * 0.3f), size * 0.14f + 3.0f, kOutline);
    peek::Gui::FillLine(c + dir * reach, c + dir * (reach + size * 0.3f), size * 0.14f, color);
  }
}

void ThreatWarning::DrawArrow(Vec2 c, float angle, float size, float progress) const {
  // A triangle pointing off the screen toward the enemy, pulled outward as the shot nears, with a "!" behind it.
  const Vec2 f = Rotate({1.0f, 0.0f}, angle), side = Rotate({0.0f, 1.0f}, angle);
  const Vec2 tip = c + f * (size * (0.1f + 0.25f * progress));
  const Vec2 back = tip - f * size * 0.9f;
  const Vec2 outline[4] = {tip + f * 3.0f, back + side * (size * 0.55f + 3.0f), back - f * 3.0f, back - side * (size * 0.55f + 3.0f)};
  peek::Gui::FillQuad(outline, kOutline);
  const Vec2 body[4] = {tip, back + side * size * 0.55f, back + f * size * 0.1f, back - side * size * 0.55f};
  peek::Gui::FillQuad(body, color);
  const Vec2 mark = back - f * size * 0.55f;
  Quad(mark, {-size * 0.3f, -size * 0.38f}, {size * 0.3f, -size * 0.38f}, {size * 0.3f, size * 0.38f},
       {-size * 0.3f, size * 0.38f}, kOutline);
  Exclamation(mark, size * 0.6f, color);
}

void ThreatWarning::OnInterfacePass() {
  const std::vector<const Threat*>& showing = Showing();
  if (showing.empty()) return;
  peek::Camera* cam = peek::Camera::main();
  if (!cam) return;
  const float w = static_cast<float>(peek::Screen::width()), h = static_cast<float>(peek::Screen::height());
  const float size = std::max(markerSize, 1.0f) * h / 720.0f;
  const float lead = std::clamp(leadTime, 0.1f, 3.0f);
  for (const Threat* t : showing) {
    const float progress = std::clamp(1.0f - (t->fireTime - peek::Time::time()) / lead, 0.0f, 1.0f);
    const Vec3 head = t->shooter.Get()->transform().position() + peek::kUp * headHeight;
    const Placement p = Place(*cam, head, w, h, size * 1.2f);
    // Placement is bottom-left; the immediate-mode pass draws from the top-left.
    const Vec2 topLeft{p.position.x, h - p.position.y};
    if (p.onScreen) {
      // Hung from its anchor above the head: the lowest tick ends there, so the marker never covers the head the
      // player is aiming at, even in the zoomed peek where half a metre is a marker's height.
      const float below = MarkerReach(size, progress) + size * 0.3f;
      DrawMarker(topLeft - Vec2{0.0f, below}, size, progress);
    } else {
      DrawArrow(topLeft, -p.angle, size, progress);
    }
  }
}
