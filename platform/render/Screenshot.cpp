// Screenshots of the last presented frame (stb_image_write PNG).
#include "platform/render/Screenshot.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include "platform/render/Render.h"
#include "platform/render/RenderService.h"

namespace peek {

namespace Render {

const char* backendName() {
  RenderService* s = RenderService::Current();
  return s ? s->backend().name() : "none";
}

bool drawsPixels() {
  RenderService* s = RenderService::Current();
  return s && s->backend().drawsPixels();
}

bool ReadPixels(std::vector<std::uint8_t>& rgba, int* width, int* height) {
  RenderService* s = RenderService::Current();
  return s && s->backend().ReadPixels(rgba, width, height);
}

bool Screenshot(const std::string& path, std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  RenderService* s = RenderService::Current();
  if (!s) return fail("the renderer is not running");
  if (!s->backend().drawsPixels())
    return fail(std::string("the ") + s->backend().name() + " renderer draws no pixels (use the offscreen renderer)");
  if (s->presentedFrames() == 0) return fail("no frame has been drawn yet");
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  if (!s->backend().ReadPixels(rgba, &w, &h)) return fail("the frame could not be read back");
  // A screenshot is a picture of the screen, which has no transparency: viewers would otherwise show
  // translucent pixels washed out or dark.
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4)) return fail("cannot write " + path);
  return true;
}

}  // namespace Render

bool SaveScreenshot(const std::string& path, std::string* error) { return Render::Screenshot(path, error); }

}  // namespace peek
