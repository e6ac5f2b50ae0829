// Screen size storage; 1280×720 until a renderer says otherwise.
#include "platform/core/Screen.h"

namespace peek::Screen {
namespace {
int g_width = 1280;
int g_height = 720;
}  // namespace
int width() { return g_width; }
int height() { return g_height; }
void SetSize(int w, int h) {
  if (w > 0) g_width = w;
  if (h > 0) g_height = h;
}
}  // namespace peek::Screen
