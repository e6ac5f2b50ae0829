// Drawing images, with the fill cut applied to both the quad and its picture coordinates.
#include "platform/ui/Image.h"

#include "platform/render/Font.h"
#include "platform/render/Overlay.h"
#include "platform/render/Pictures.h"
#include "platform/ui/Ui.h"

namespace peek {

// Draws an image as a single overlay quad, its colour's alpha multiplied by the element's. The
// sprite name is resolved to a picture id that is kept between draws, and a filled image then
// moves two corners and the matching picture edge together, so the picture is cropped, not
// squeezed.
void Image::Describe(TypeBuilder<Image>& t) {
  DescribeGraphic(t);
  t.Field("sprite", &Image::sprite)
      .Field("imageType", &Image::type)  // "type" names the component in content
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillAmount", &Image::fillAmount_);
}

void Image::Draw(Overlay& overlay, const UiElement& e) const {
  const Vec2* corners = e.corners;
  Color c = color;
  c.a *= e.alpha;
  if (sprite != drawnSprite_ || drawnGeneration_ != Pictures::Generation() + 1) {
    drawnTexture_ = Pictures::Find(sprite);
    drawnSprite_.assign(sprite);
    drawnGeneration_ = Pictures::Generation() + 1;
  }
  const int texture = drawnTexture_;
  Vec2 uvMin{0.0f, 1.0f}, uvMax{1.0f, 0.0f};  // pictures are stored top row first
  // Both coordinates collapse onto one white spot of the font atlas, leaving just the tint; the
  // fill cuts below skip them when there is no picture, since moving one would sample other parts
  // of the atlas.
  if (texture < 0) uvMin = uvMax = Font::Shared().whiteUv();
  Vec2 q[4] = {corners[0], corners[1], corners[2], corners[3]};
  if (type == ImageType::Filled) {
    const float f = fillAmount();
    if (f <= 0.0f) return;
    auto lerp = [](Vec2 a, Vec2 b, float t) { return a + (b - a) * t; };
    if (fillMethod == FillMethod::Horizontal) {
      if (fillOrigin == 0) {
        q[1] = lerp(corners[0], corners[1], f);
        q[2] = lerp(corners[3], corners[2], f);
        if (texture >= 0) uvMax.x = f;
      } else {
        q[0] = lerp(corners[1], corners[0], f);
        q[3] = lerp(corners[2], corners[3], f);
        if (texture >= 0) uvMin.x = 1.0f - f;
      }
    } else {
      if (fillOrigin == 0) {
        q[3] = lerp(corners[0], corners[3], f);
        q[2] = lerp(corners[1], corners[2], f);
        // The vertical coordinate is 1 at the bottom, so a fill of 0.25 from there keeps 1 down to
        // 0.75.
        if (texture >= 0) uvMax.y = 1.0f - f;
      } else {
        q[0] = lerp(corners[3], corners[0], f);
        q[1] = lerp(corners[2], corners[1], f);
        if (texture >= 0) uvMin.y = f;
      }
    }
  }
  overlay.Quad(q, uvMin, uvMax, c, texture >= 0 ? texture : kFontAtlasTexture);
}

}  // namespace peek
