// Images: a picture (content/textures/<sprite>.png, or none for a plain rectangle) tinted by a colour.
// A filled image shows only fillAmount of itself, cut horizontally (from the left or right) or vertically.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/ui/Graphic.h"

namespace peek {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical };
template <> struct EnumNames<ImageType> { static constexpr const char* names[] = {"Simple", "Filled"}; };
template <> struct EnumNames<FillMethod> { static constexpr const char* names[] = {"Horizontal", "Vertical"}; };

class Image : public Graphic {
public:
  std::string sprite;  ///< picture name; "" = none
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;  ///< 0: fill from the left (bottom); 1: from the right (top)

  static void Describe(TypeBuilder<Image>& t);

  float fillAmount() const { return std::clamp(fillAmount_, 0.0f, 1.0f); }
  // Kept within 0..1.
  void SetFillAmount(float f) { fillAmount_ = std::clamp(f, 0.0f, 1.0f); }

  void Draw(Overlay& overlay, const UiElement& e) const override;

private:
  float fillAmount_ = 1.0f;
  // The picture id of the last sprite name drawn: a name compares faster than it is looked up.
  mutable std::string drawnSprite_;
  mutable int drawnTexture_ = -1;
  mutable std::uint64_t drawnGeneration_ = 0;  // the pictures' generation + 1; 0: nothing looked up yet
};

}  // namespace peek
