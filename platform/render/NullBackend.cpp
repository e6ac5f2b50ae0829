// The null backend: accepts frames and draws nothing, at a fixed frame size.
#include "platform/render/RenderBackend.h"

namespace peek {

namespace {
class NullBackend final : public RenderBackend {
public:
  NullBackend(int w, int h) : width_(w), height_(h) {}
  const char* name() const override { return "null"; }
  bool drawsPixels() const override { return false; }
  void DrawableSize(int* w, int* h) const override {
    *w = width_;
    *h = height_;
  }
  void Draw(const FrameData&, const Overlay&) override {}
  void Present() override {}
  bool ReadPixels(std::vector<std::uint8_t>&, int*, int*) override { return false; }

private:
  int width_, height_;
};
}  // namespace

std::unique_ptr<RenderBackend> MakeNullBackend(int width, int height) {
  return std::make_unique<NullBackend>(width > 0 ? width : 1280, height > 0 ? height : 720);
}

}  // namespace peek
