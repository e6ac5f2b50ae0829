// The overlay: everything drawn over the 3D picture in screen space (interface elements, then the
// immediate-mode pass), as textured, coloured triangles batched by texture in drawing order.
// Both backends receive the same list, so the null backend still pays for building it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Rect.h"

namespace peek {

struct OverlayVertex {
  Vec2 position;  ///< screen pixels, origin bottom-left
  Vec2 uv;
  Color color;
};

// Texture ids of the overlay. The font atlas carries a white block, so plain rectangles and text share it.
inline constexpr int kFontAtlasTexture = 0;

struct OverlayBatch {
  int texture = kFontAtlasTexture;  ///< kFontAtlasTexture or a picture id from Pictures
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

class Overlay {
public:
  void Clear();
  // Room for this many quads and draw batches, so that drawing them allocates nothing.
  void Reserve(std::size_t quads, std::size_t batches);
  std::size_t quadCapacity() const { return vertices_.capacity() / 4; }
  // A quad given by its four corners (bottom-left, bottom-right, top-right, top-left) and uv corners.
  void Quad(const Vec2 corners[4], Vec2 uvMin, Vec2 uvMax, const Color& color, int texture);
  // An untextured axis-aligned rectangle.
  void Fill(const Rect& r, const Color& color);
  // Text laid out inside r with the shared font; fontSize in pixels.
  void Text(const Rect& r, const std::string& text, float fontSize, const Color& color, TextAnchor align,
            bool wrap = true);

  // Puts every quad of `above` after this overlay's own, keeping their order; remembers where they start.
  void Append(const Overlay& above);
  // Index of the first quad appended by the last Append since Clear (quadCount() when there was none).
  std::size_t appendedFrom() const { return appendedFrom_; }

  const std::vector<OverlayVertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  const std::vector<OverlayBatch>& batches() const { return batches_; }
  std::size_t quadCount() const { return vertices_.size() / 4; }

private:
  std::vector<OverlayVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<OverlayBatch> batches_;
  std::size_t appendedFrom_ = 0;
};

}  // namespace peek
