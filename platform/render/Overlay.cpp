// Overlay quads and their batching: consecutive quads on the same texture share one draw call.
#include "platform/render/Overlay.h"

#include "platform/render/Font.h"

namespace peek {

void Overlay::Clear() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  appendedFrom_ = 0;
}

void Overlay::Append(const Overlay& above) {
  appendedFrom_ = quadCount();
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  const auto indexBase = static_cast<std::uint32_t>(indices_.size());
  vertices_.insert(vertices_.end(), above.vertices_.begin(), above.vertices_.end());
  for (std::uint32_t i : above.indices_) indices_.push_back(base + i);
  for (const OverlayBatch& b : above.batches_) {
    if (!batches_.empty() && batches_.back().texture == b.texture &&
        batches_.back().firstIndex + batches_.back().indexCount == indexBase + b.firstIndex)
      batches_.back().indexCount += b.indexCount;
    else
      batches_.push_back({b.texture, indexBase + b.firstIndex, b.indexCount});
  }
}

void Overlay::Reserve(std::size_t quads, std::size_t batches) {
  vertices_.reserve(quads * 4);
  indices_.reserve(quads * 6);
  batches_.reserve(batches);
}

void Overlay::Quad(const Vec2 corners[4], Vec2 uvMin, Vec2 uvMax, const Color& color, int texture) {
  if (color.a <= 0.0f) return;
  // Written field by field where they go: a quad is drawn for every element and glyph of every frame, and
  // one put together on the stack first stalls on every copy of it (its small stores read back wide).
  const std::size_t first = vertices_.size();
  const auto base = static_cast<std::uint32_t>(first);
  vertices_.resize(first + 4);
  OverlayVertex* v = vertices_.data() + first;
  v[0].position = corners[0];
  v[1].position = corners[1];
  v[2].position = corners[2];
  v[3].position = corners[3];
  v[0].uv = uvMin;
  v[1].uv = {uvMax.x, uvMin.y};
  v[2].uv = uvMax;
  v[3].uv = {uvMin.x, uvMax.y};
  for (int k = 0; k < 4; ++k) v[k].color = color;
  if (batches_.empty() || batches_.back().texture != texture)
    batches_.push_back({texture, static_cast<std::uint32_t>(indices_.size()), 0});
  const std::size_t firstIndex = indices_.size();
  indices_.resize(firstIndex + 6);
  std::uint32_t* i = indices_.data() + firstIndex;
  i[0] = base;
  i[1] = base + 1;
  i[2] = base + 2;
  i[3] = base;
  i[4] = base + 2;
  i[5] = base + 3;
  batches_.back().indexCount += 6;
}

void Overlay::Fill(const Rect& r, const Color& color) {
  const Vec2 c[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
  const Vec2 white = Font::Shared().whiteUv();
  Quad(c, white, white, color, kFontAtlasTexture);
}

void Overlay::Text(const Rect& r, const std::string& text, float fontSize, const Color& color, TextAnchor align,
                   bool wrap) {
  if (text.empty() || color.a <= 0.0f) return;
  Font::Shared().Layout(r, text, fontSize, align, wrap, [&](const Vec2 corners[4], Vec2 uvMin, Vec2 uvMax) {
    Quad(corners, uvMin, uvMax, color, kFontAtlasTexture);
  });
}

}  // namespace peek
