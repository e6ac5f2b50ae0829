// The overlay canvases' layout, kept between walks of the interface while nothing it was computed from has
// changed: the screen size, the root canvases and their settings, every element's rectangle settings, scale
// and turn, every element group's opacity and pointer switch, and the trees themselves (objects activated,
// made, destroyed, re-parented, components added, removed, enabled). A change of the world's structure
// elsewhere (a shot's effect made or destroyed) does not stand for a change of the trees: the walk then
// checks the trees against the kept list, which lays nothing out, and keeps the layout when they match.
// Drawing and the pointer hit tests of a frame in which the interface stood still then read the flat list
// of elements without laying anything out; the hit tests read only the elements that take the pointer.
// World-space canvases (health bars over characters) are kept the same way in their own units; each walk
// only maps their corners through the camera, as the characters they hang over move.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/math/Types.h"
#include "platform/render/Rect.h"
#include "platform/ui/Ui.h"

namespace peek {

class Camera;
class Canvas;
class CanvasGroup;
class RectTransform;

// The main camera's mapping to the screen, worked out once per walk for all world-space canvases.
struct CameraView {
  Mat4 viewProjection{1.0f};
  Vec3 eye{0.0f}, forward{0.0f, 0.0f, 1.0f};
  float width = 0.0f, height = 0.0f;
  static CameraView Of(const Camera& camera);
};

// How much layout the interface did, for benchmarks and tests.
struct UiLayoutCounters {
  std::uint64_t overlayLayouts = 0;     ///< overlay canvases laid out afresh
  std::uint64_t elementsLaidOut = 0;    ///< elements of those, and those laid out again alone
  std::uint64_t worldSpaceLayouts = 0;  ///< world-space canvases laid out afresh
  std::uint64_t reuses = 0;             ///< walks served from the kept layout
  std::uint64_t treeChecks = 0;         ///< checks of the trees after a structure change elsewhere
  std::uint64_t elementUpdates = 0;     ///< walks that laid out only changed elements and what lies below them
};

class UiLayoutCache {
public:
  static UiLayoutCache& Get();

  // Whether the kept layout holds for these root canvases (in drawing order): it does once UpdateElements
  // has laid out again the elements whose settings changed, it may (the world's structure changed since:
  // check the trees with SameElement, then AdoptTrees and UpdateElements), or it does not.
  enum class Standing { Holds, TreesToCheck, Stale };
  Standing Check(const std::vector<Canvas*>& roots) const;
  // Lays out again each element whose rectangle settings, scale or turn changed, and the elements below it,
  // from the kept rectangle of the element above; the rest stay as they are. Answers how many it laid out.
  std::size_t UpdateElements();
  // Where a canvas's kept elements start and end (canvases in the order of the roots checked).
  std::size_t canvasFirst(std::size_t canvasIndex) const { return canvases_[canvasIndex].first; }
  std::size_t canvasEnd(std::size_t canvasIndex) const {
    return canvases_[canvasIndex].first + canvases_[canvasIndex].count;
  }
  // Whether kept element i is this element, under the kept element `parent` (-1: none).
  bool SameElement(std::size_t i, const UiElement& e, const RectTransform* rect, int parent) const;
  // After every tree matched: the kept layout is taken as of the world's present structure.
  void AdoptTrees();
  // Starts a fresh layout for these roots; Add the elements of each canvas between StartCanvas and EndCanvas
  // (with the index Add gave each one's nearest element above, and its rectangle in canvas units), then
  // Finish.
  void Begin(const std::vector<Canvas*>& roots);
  void StartCanvas(const Canvas& canvas);
  int Add(const UiElement& e, int parent, const Rect& laidOut);
  void EndCanvas();
  void Finish();
  // Room for this many elements and groups, so that laying out in play allocates nothing.
  void Reserve(std::size_t elements, std::size_t groups);
  void ReserveCanvases(std::size_t canvases);
  // Calls fn for the kept elements of one overlay canvas, in drawing order.
  void Emit(const Canvas& canvas, const std::function<void(const UiElement&)>& fn) const;
  // The same for a world-space canvas, whose elements are kept in canvas units: each is mapped to the
  // screen through the camera's view, and left out when a corner falls behind it.
  void EmitProjected(const Canvas& canvas, const CameraView& view, const std::function<void(const UiElement&)>& fn);
  // The hit test over the kept overlay elements that take the pointer: the topmost under pos, or while a
  // modal layer shows, the topmost modal one.
  SceneObject* HitTest(Vec2 pos) const;
  void NoteReuse() { ++counters_.reuses; }
  void NoteTreeCheck() { ++counters_.treeChecks; }
  void Invalidate() { valid_ = false; }

  const UiLayoutCounters& counters() const { return counters_; }
  // The kept layout's size: elements, of them the ones that take the pointer, and canvases.
  std::size_t elementCount() const { return elements_.size(); }
  std::size_t targetCount() const { return targets_.size(); }
  std::size_t canvasCount() const { return canvases_.size(); }

private:
  struct CanvasEntry {
    const Canvas* canvas = nullptr;
    int mode = 0;
    Vec2 referenceResolution{0.0f};
    float match = 0.0f;
    bool scaleWithScreenSize = false;
    int sortingOrder = 0;
    std::size_t first = 0, count = 0;  // its elements in elements_
  };
  struct ElementInputs {
    const RectTransform* rect = nullptr;
    Vec2 anchorMin{0.0f}, anchorMax{0.0f}, pivot{0.0f}, sizeDelta{0.0f}, anchoredPosition{0.0f};
    Vec3 scale{1.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // A world-space canvas's own rectangle: its turn and scale are applied when it is mapped, not kept
    // (a health bar turned toward the camera every frame needs no new layout).
    bool worldRoot = false;
    bool raycastTarget = false;  // the graphic's pointer switch, which the hit-test list depends on
    std::int32_t parent = -1;    // the nearest kept element above, -1: none
    // A world-space canvas's own rectangle, turned and scaled, and what that was worked out from: a
    // billboard that keeps its turn needs no new angle, sine and cosine.
    Quat rootTurn{0.0f, 0.0f, 0.0f, 0.0f};
    Vec3 rootScale{0.0f};
    Rect rootRect{};
    Vec2 rootCorners[4];
    Rect laidOut{};              // the element's rectangle in canvas units, which its children lay out in
  };
  struct GroupInputs {
    const CanvasGroup* group = nullptr;
    float alpha = 1.0f;
    bool blocksRaycasts = true;
  };
  static ElementInputs InputsOf(const UiElement& e);
  static bool SettingsUnchanged(const ElementInputs& in);
  void RebuildTargets();
  bool GroupsUnchanged() const;
  void CaptureGroups();

  bool valid_ = false;
  std::uint64_t world_ = 0, structure_ = 0;
  int screenWidth_ = 0, screenHeight_ = 0;
  std::vector<const Canvas*> roots_;
  std::vector<CanvasEntry> canvases_;
  std::vector<UiElement> elements_;
  std::vector<ElementInputs> inputs_;  // one per element
  std::vector<std::uint8_t> redone_;   // UpdateElements: laid out again in this pass, one per element
  std::vector<GroupInputs> groups_;
  std::vector<std::uint32_t> targets_;  // overlay elements that take the pointer, in drawing order
  bool anyModal_ = false;               // an overlay element is on a modal layer that takes the pointer
  UiLayoutCounters counters_;
};

}  // namespace peek
