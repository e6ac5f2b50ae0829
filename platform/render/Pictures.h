// Pictures: PNG files under content/textures/, by name ("crosshair" is content/textures/crosshair.png), or
// elsewhere in the content by a name with its folder that is not under textures/ ("ads/banner_1" is
// content/ads/banner_1.png).
// Interface images and the immediate-mode pass refer to them by name; each is decoded once.
#pragma once

#include <string>
#include <vector>

#include "platform/core/FieldCodec.h"

namespace peek {

// A picture as the immediate-mode pass uses it: a name and its size in pixels.
struct Texture {
  std::string name;
  int id = -1;  ///< overlay texture id; -1: none (drawn as a plain rectangle)
  int width = 0;
  int height = 0;
  explicit operator bool() const { return id >= 0; }
  // The picture of that name; an unknown name gives an empty texture and one error line.
  static Texture Load(const std::string& name);
};

// Content writes a texture field as the picture's name ("crosshair"), or null for none. A name with no
// readable picture refuses the file.
template <>
struct FieldCodec<Texture> {
  static const char* TypeName() { return "texture"; }
  static bool Read(const nlohmann::json& j, Texture& v, LoadContext& ctx);
  static nlohmann::json Write(const Texture& v) { return v.name.empty() ? nlohmann::json(nullptr) : nlohmann::json(v.name); }
  static void Copy(const Texture& s, Texture& d, const CloneMap&) { d = s; }
};

namespace Pictures {
// Overlay texture id of a picture (1, 2, ...), -1 when it cannot be read (reported once per name).
int Find(const std::string& name);
struct Pixels {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
};
const Pixels* Get(int id);
// Forgets every decoded picture (tests, content reloads).
void Clear();
// Changes with every Clear: an id kept from an earlier generation may name another picture.
std::uint64_t Generation();
}  // namespace Pictures

}  // namespace peek
