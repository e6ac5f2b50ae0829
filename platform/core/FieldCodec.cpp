// Shared pieces of the field codecs: error places, JSON kinds, colours, object paths.
#include "platform/core/FieldCodec.h"

#include <cmath>
#include <limits>

#include <cstdio>

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

namespace peek {

// Supports the field codecs with error reporting, checked number reading and object paths. A codec
// that meets a bad value calls Fail, which adds the current place and returns false, so callers
// can pass the failure straight up. References wait as fixups until RunFixups is called after all
// objects exist. At the top level the place is "/".
std::string LoadContext::PlaceString() const {
  std::string s;
  for (const auto& p : place) s += "/" + p;
  return s.empty() ? "/" : s;
}

bool LoadContext::Fail(std::string_view problem) { return FailAt(PlaceString(), problem); }

bool LoadContext::FailAt(const std::string& where, std::string_view problem) {
  // Later problems are dropped, since they often follow from the first. The text looks like
  // "a.json: /objects/3: expected a bool".
  if (error.empty()) error = (file.empty() ? std::string("<input>") : file) + ": " + where + ": " + std::string(problem);
  return false;
}

bool LoadContext::RunFixups() {
  // Stops at the first failure and leaves the list as it was. A fixup must not add another, as
  // that could invalidate this loop.
  for (auto& f : fixups)
    if (!f(*this)) return false;
  fixups.clear();
  return true;
}

std::string JsonKindName(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a bool";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "an integer";
    case nlohmann::json::value_t::number_float: return "a number";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::array: return "a list";
    case nlohmann::json::value_t::object: return "an object";
    default: return "an unsupported value";
  }
}

std::string RegisteredTypeName(std::type_index type) {
  // Unregistered types fall back to the runtime's own name, whose form depends on the compiler.
  const TypeInfo* t = TypeRegistry::Get().Find(type);
  return t ? t->name : std::string(type.name());
}

bool ReadFloats(const nlohmann::json& j, float* out, int n, LoadContext& ctx, const char* what) {
  if (!j.is_array() || static_cast<int>(j.size()) != n)
    return ctx.Fail(std::string("expected ") + what + ", got " + JsonKindName(j));
  for (int i = 0; i < n; ++i) {
    if (!j[static_cast<std::size_t>(i)].is_number())
      return ctx.Fail(std::string("expected ") + what + " of numbers");
    const double d = j[static_cast<std::size_t>(i)].get<double>();
    // Written as a negated test so that NaN is refused along with values such as 1e39. Elements
    // before the bad one have already been stored in the output.
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
      return ctx.Fail("number " + j[static_cast<std::size_t>(i)].dump() + " does not fit a float");
    out[i] = static_cast<float>(d);
  }
  return true;
}

bool FieldCodec<Color>::Read(const nlohmann::json& j, Color& v, LoadContext& ctx) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    // The length is checked too because sscanf accepts shorter fields and ignores trailing text.
    // "#FF8000" gives 255, 128, 0, so about (1, 0.5, 0), with alpha left at 1.
    bool ok = (s.size() == 7 && std::sscanf(s.c_str(), "#%02x%02x%02x", &r, &g, &b) == 3) ||
              (s.size() == 9 && std::sscanf(s.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a) == 4);
    if (!ok) return ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
    v = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    return true;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // Preset to 1 so that a list of three numbers yields an opaque colour.
    float f[4] = {1, 1, 1, 1};
    if (!ReadFloats(j, f, static_cast<int>(j.size()), ctx, "a colour [r, g, b, a]")) return false;
    v = {f[0], f[1], f[2], f[3]};
    return true;
  }
  return ctx.Fail("expected a colour [r, g, b, a] or \"#RRGGBB\", got " + JsonKindName(j));
}

SceneObject* OwnerOf(const Object* target) {
  // The component must be attached to an object, because owner() dereferences its pointer
  // unchecked. Anything that is not a component gives null.
  if (auto* c = dynamic_cast<const Component*>(target)) return &c->owner();
  return nullptr;
}

nlohmann::json WriteObjectPath(const SceneObject* obj) {
  if (!obj) return nullptr;
  std::string path = obj->name;
  // Climbs to the root, putting each parent's name in front: "Cover 0" becomes "Level 1/Cover 0".
  for (const Transform* t = obj->transform().parent(); t; t = t->parent()) path = t->owner().name + "/" + path;
  return path;
}

}  // namespace peek
