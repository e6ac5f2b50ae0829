// The overlay canvases' layout, kept between walks of the interface while nothing it was computed from has
// changed: the world's structure (objects made, destroyed, activated, re-parented, components added, removed,
// enabled), the screen size, the root canvases and their settings, every element's rectangle settings, scale
// and turn, and every element group's opacity and pointer switch. Drawing and the pointer hit tests of a
// frame in which the interface stood still then read the flat list of elements without laying anything out.
// World-space canvases (health bars over characters) are kept the same way in their own units; each walk
// only maps their corners through the camera, as the characters they hang over move.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/math/Types.h"
#include "platform/ui/Ui.h"

namespace peek {

class Camera;
class Canvas;
class CanvasGroup;
class RectTransform;

// How much layout the interface did, for benchmarks and tests.
struct UiLayoutCounters {
  std::uint64_t overlayLayouts = 0;     ///< overlay canvases laid out afresh
  std::uint64_t elementsLaidOut = 0;    ///< elements of those
  std::uint64_t worldSpaceLayouts = 0;  ///< world-space canvases laid out afresh
  std::uint64_t reuses = 0;             ///< walks served from the kept layout
};

class UiLayoutCache {
public:
  static UiLayoutCache& Get();

  // Whether the kept layout still holds for these root canvases (in drawing order).
  bool Matches(const std::vector<Canvas*>& roots) const;
  // Starts a fresh layout for these roots; Add the elements of each overlay canvas between StartCanvas and
  // EndCanvas, then Finish.
  void Begin(const std::vector<Canvas*>& roots);
  void StartCanvas(const Canvas& canvas);
  void Add(const UiElement& e);
  void EndCanvas();
  void Finish();
  // Calls fn for the kept elements of one overlay canvas, in drawing order.
  void Emit(const Canvas& canvas, const std::function<void(const UiElement&)>& fn) const;
  // The same for a world-space canvas, whose elements are kept in canvas units: each is mapped to the
  // screen through the camera, and left out when a corner falls behind it.
  void EmitProjected(const Canvas& canvas, const Camera* camera, const std::function<void(const UiElement&)>& fn) const;
  void NoteReuse() { ++counters_.reuses; }
  void Invalidate() { valid_ = false; }

  const UiLayoutCounters& counters() const { return counters_; }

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
  };
  struct GroupInputs {
    const CanvasGroup* group = nullptr;
    float alpha = 1.0f;
    bool blocksRaycasts = true;
  };
  static ElementInputs InputsOf(const UiElement& e);
  bool ElementsUnchanged() const;
  bool GroupsUnchanged() const;
  void CaptureGroups();

  bool valid_ = false;
  std::uint64_t world_ = 0, structure_ = 0;
  int screenWidth_ = 0, screenHeight_ = 0;
  std::vector<const Canvas*> roots_;
  std::vector<CanvasEntry> canvases_;
  std::vector<UiElement> elements_;
  std::vector<ElementInputs> inputs_;  // one per element
  std::vector<GroupInputs> groups_;
  UiLayoutCounters counters_;
};

}  // namespace peek
