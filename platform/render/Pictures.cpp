// Decoding and caching of pictures (stb_image).
#include "platform/render/Pictures.h"

#include <filesystem>
#include <map>
#include <memory>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb_image.h>

#include "platform/core/Log.h"
#include "platform/data/Content.h"
#include "platform/render/Overlay.h"

namespace peek {

namespace {
// A picture's id is its index in pixels plus one, as 0 means the font atlas. Holding each Pixels
// by pointer keeps its address fixed while the vector grows, so what Get returns stays valid until
// Clear.
struct Cache {
  std::map<std::string, int, std::less<>> ids;  // -1 remembered for names that failed
  std::vector<std::unique_ptr<Pictures::Pixels>> pixels;  // index = id - 1
  std::uint64_t generation = 0;
};
Cache& cache() {
  static Cache c;
  return c;
}
}  // namespace

namespace Pictures {

// Loads a picture on first request and answers from the cache afterwards. Failures are cached as
// -1 too, so a bad name is logged once and the disk is not tried again until Clear.
int Find(const std::string& name) {
  if (name.empty()) return -1;
  Cache& c = cache();
  if (auto it = c.ids.find(name); it != c.ids.end()) return it->second;
  if (name.find("..") != std::string::npos || name.front() == '/') {
    Log::Error("picture \"" + name + "\": not inside the content folder (drawn as a plain rectangle)");
    c.ids[name] = -1;
    return -1;
  }
  // Textures first; a name with a folder that is not under textures/ ("ads/banner_1") is looked up from the
  // content root.
  std::string path = Content::PathOf("textures/" + name + ".png");
  std::error_code ec;
  // The error_code overload keeps exists from throwing; an error counts as not found.
  if (name.find('/') != std::string::npos && !std::filesystem::exists(path, ec)) path = Content::PathOf(name + ".png");
  int w = 0, h = 0, n = 0;
  // The final 4 makes stb_image deliver RGBA whatever the file holds, which the size computed
  // below relies on.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) {
    Log::Error("picture \"" + name + "\": cannot read " + path + " (drawn as a plain rectangle)");
    c.ids[name] = -1;
    return -1;
  }
  auto px = std::make_unique<Pixels>();
  px->width = w;
  px->height = h;
  px->rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(data);
  c.pixels.push_back(std::move(px));
  // Taken after the push, so the first picture gets id 1.
  int id = static_cast<int>(c.pixels.size());  // 0 is the font atlas
  c.ids[name] = id;
  return id;
}

// Returns null for -1 and 0, so a result of Find can be passed in unchecked.
const Pixels* Get(int id) {
  Cache& c = cache();
  if (id < 1 || id > static_cast<int>(c.pixels.size())) return nullptr;
  return c.pixels[static_cast<std::size_t>(id - 1)].get();
}

// Ids start again at 1 afterwards, so an old id may come to mean another picture; a changed
// generation tells holders to look theirs up again.
void Clear() {
  cache().ids.clear();
  cache().pixels.clear();
  ++cache().generation;
}

std::uint64_t Generation() { return cache().generation; }

}  // namespace Pictures

// On failure the name is kept and the id is -1.
Texture Texture::Load(const std::string& name) {
  Texture t;
  t.name = name;
  t.id = Pictures::Find(name);
  if (const Pictures::Pixels* p = Pictures::Get(t.id)) {
    t.width = p->width;
    t.height = p->height;
  }
  return t;
}

// The value is reset first, so a failed read leaves an empty Texture, the same as null gives.
bool FieldCodec<Texture>::Read(const nlohmann::json& j, Texture& v, LoadContext& ctx) {
  v = Texture{};
  if (j.is_null()) return true;
  if (!j.is_string()) return ctx.Fail("expected a picture name or null, got " + JsonKindName(j));
  const std::string name = j.get<std::string>();
  if (Pictures::Find(name) < 0) return ctx.Fail("no readable picture \"" + name + "\" under textures/");
  v = Texture::Load(name);
  return true;
}

}  // namespace peek
