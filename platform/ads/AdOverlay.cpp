// The overlay's objects and their layout per ad position.
#include "platform/ads/AdOverlay.h"

#include <string>

#include "platform/ads/AdNetwork.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModalLayer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace peek {

namespace {

// Width and height in ad points. Place multiplies them by kUnitsPerPoint, so a standard banner
// becomes 512 by 80 canvas units and a medium rectangle 480 by 400.
constexpr float kBannerPoints[2] = {320.0f, 50.0f};
constexpr float kMRecPoints[2] = {300.0f, 250.0f};

RectTransform* AddRect(SceneObject& o, Vec2 amin, Vec2 amax, Vec2 size, Vec2 pos = {0, 0}, Vec2 pivot = {0.5f, 0.5f}) {
  auto* r = o.AddComponent<RectTransform>();
  r->anchorMin = amin;
  r->anchorMax = amax;
  r->sizeDelta = size;
  r->anchoredPosition = pos;
  r->pivot = pivot;
  return r;
}

// Gives null when the path leads nowhere, and callers then skip that step quietly. Names used
// while building must therefore match the ones Place and Sync look up.
SceneObject* FindChild(const SceneObject& parent, const char* path) {
  Transform* t = parent.transform().Find(path);
  return t ? &t->owner() : nullptr;
}

SceneObject* Child(SceneObject& parent, const char* name) {
  return World::Get().CreateObject(name, &parent);
}

Text* AddLabel(SceneObject& parent, const char* name, const std::string& text, int size, Vec2 amin, Vec2 amax,
               Vec2 sizeDelta, Vec2 pos, Color color = {1, 1, 1, 1}) {
  SceneObject* o = Child(parent, name);
  AddRect(*o, amin, amax, sizeDelta, pos);
  auto* t = o->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = TextAnchor::MiddleCenter;
  t->color = color;
  return t;
}

// A docked ad: background, picture, and a small "Test ad" mark in its corner.
void BuildDocked(SceneObject& root, const char* name) {
  SceneObject* o = Child(root, name);
  // This anchor and size are provisional: Sync has Place overwrite both before it activates the
  // object.
  AddRect(*o, {0.5f, 0.0f}, {0.5f, 0.0f}, {100, 100});
  o->AddComponent<Image>()->color = Color{0, 0, 0, 1};
  SceneObject* pic = Child(*o, "Creative");
  AddRect(*pic, {0, 0}, {1, 1}, {0, 0});
  pic->AddComponent<Image>()->raycastTarget = false;
  AddLabel(*o, "Label", "Test ad", 14, {0, 1}, {0, 1}, {70, 20}, {38, -12}, Color{1, 1, 0.6f, 1});
  o->SetActive(false);
}

void BuildFullScreen(SceneObject& root) {
  SceneObject* o = Child(root, "FullScreen");
  AddRect(*o, {0, 0}, {1, 1}, {0, 0});
  o->AddComponent<Image>()->color = Color{0.02f, 0.02f, 0.04f, 0.96f};
  o->AddComponent<ModalLayer>();  // over every mark of the game, and nothing below takes a touch
  SceneObject* pic = Child(*o, "Creative");
  AddRect(*pic, {0.5f, 0.5f}, {0.5f, 0.5f}, {960, 540}, {0, -10});
  pic->AddComponent<Image>()->raycastTarget = false;
  AddLabel(*o, "Label", "TEST AD", 22, {0.5f, 1}, {0.5f, 1}, {600, 40}, {0, -30}, Color{1, 1, 0.6f, 1});
  SceneObject* close = Child(*o, "Close");
  // The box is placed by its centre, so its right edge lies at -106 + 90 = -16 and its top edge at
  // -64 + 48 = -16, an even margin.
  AddRect(*close, {1, 1}, {1, 1}, {180, 96}, {-106, -64});  // thumb-sized
  close->AddComponent<Image>()->color = Color{0.9f, 0.9f, 0.9f, 0.95f};
  // The click changes the network's state and leaves the objects alone; the next Sync finds
  // nothing showing and hides the cover.
  close->AddComponent<Button>()->onClick.AddListener([] { Ads::CloseFullScreen(); });
  AddLabel(*close, "Label", "CLOSE  X", 20, {0, 0}, {1, 1}, {0, 0}, {0, 0}, Color{0.05f, 0.05f, 0.05f, 1});
  o->SetActive(false);
}

// Anchor and pivot of a docked ad: the screen's corner, edge midpoint or centre named by the position.
Vec2 AnchorOf(AdPosition p) {
  const int i = static_cast<int>(p);
  // The middle row is picked by name, while the rest rely on the numeric order of AdPosition, so
  // reordering that enum would move ads. Value 7 gives 7 % 3 = 1, hence x 0.5 and y 0: the bottom
  // midpoint.
  switch (p) {
    case AdPosition::Centered: return {0.5f, 0.5f};
    case AdPosition::CenterLeft: return {0.0f, 0.5f};
    case AdPosition::CenterRight: return {1.0f, 0.5f};
    default: break;
  }
  const float x = static_cast<float>(i % 3) * 0.5f;  // left, centre, right
  const float y = i < 3 ? 1.0f : 0.0f;               // top row 0..2, bottom row 6..8
  return {x, y};
}

void Place(SceneObject& o, const Ads::Placement& p) {
  const bool mrec = p.format == Ads::Format::MRec;
  const float* pts = mrec ? kMRecPoints : kBannerPoints;
  // A width of zero means the standard one. A custom width is in points too: 400 becomes 640
  // units, while the height stays that of the format.
  const float width = (p.width > 0.0f ? p.width : pts[0]) * AdOverlay::kUnitsPerPoint;
  const float height = pts[1] * AdOverlay::kUnitsPerPoint;
  auto* r = o.GetComponent<RectTransform>();
  const Vec2 a = AnchorOf(p.position);
  // Sharing one point between anchors and pivot, with a zero offset, puts the ad's own corner or
  // edge on the same corner or edge of the screen, so it extends inwards.
  r->anchorMin = r->anchorMax = r->pivot = a;
  r->sizeDelta = {width, height};
  r->anchoredPosition = {0, 0};
  // Zero alpha is how a unit starts out and stands for "no colour chosen", which gives black.
  if (auto* bg = o.GetComponent<Image>()) bg->color = p.background.a > 0.0f ? p.background : Color{0, 0, 0, 1};
  if (SceneObject* pic = FindChild(o, "Creative"))
    if (auto* img = pic->GetComponent<Image>()) img->sprite = p.creative;
}

}  // namespace

SceneObject* AdOverlay::Build() {
  World& w = World::Get();
  SceneObject* root = w.CreateObject(kRootName);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = kSortingOrder;
  canvas->referenceResolution = {1280.0f, 720.0f};
  AddRect(*root, {0, 0}, {1, 1}, {0, 0});
  BuildDocked(*root, "Banner");
  BuildDocked(*root, "MRec");
  BuildFullScreen(*root);
  w.KeepAcrossLoads(root);
  // Sync tests this reference; without it, every Sync with an ad to show would build another
  // overlay.
  root_.Reset(root);
  return root;
}

void AdOverlay::Sync() {
  SceneObject* root = root_.Get();
  const std::vector<Ads::Placement> banners = Ads::VisibleBanners();
  const bool fs = Ads::fullScreenShowing();
  if (!root) {
    if (banners.empty() && !fs) return;
    root = Build();
  }
  bool banner = false, mrec = false;
  for (const Ads::Placement& p : banners) {
    const bool isMRec = p.format == Ads::Format::MRec;
    // VisibleBanners lists units in key order, so with two visible banners "a" and "b" the one
    // with id "a" is drawn.
    if (isMRec ? mrec : banner) continue;  // one of each kind on the screen
    (isMRec ? mrec : banner) = true;
    if (SceneObject* o = FindChild(*root, isMRec ? "MRec" : "Banner")) Place(*o, p);
  }
  // Done outside the loop so that a kind with no placement this time is switched off.
  if (SceneObject* o = FindChild(*root, "Banner")) o->SetActive(banner);
  if (SceneObject* o = FindChild(*root, "MRec")) o->SetActive(mrec);
  if (SceneObject* o = FindChild(*root, "FullScreen")) {
    if (fs) {
      const Ads::Placement& p = Ads::fullScreenAd();
      if (SceneObject* pic = FindChild(*o, "Creative"))
        if (auto* img = pic->GetComponent<Image>()) img->sprite = p.creative;
      if (SceneObject* label = FindChild(*o, "Label"))
        if (auto* text = label->GetComponent<Text>())
          text->text = std::string("TEST AD  -  ") + Ads::FormatName(p.format);
    }
    o->SetActive(fs);
  }
}

}  // namespace peek
