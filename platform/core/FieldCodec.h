// How each kind of field is read from content, written back for scripts, and copied when cloning.
// References between objects are written as paths and resolved after the whole file is built,
// so a file may refer forward; a path that names nothing is a dangling reference and refuses the file.
#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Rotation.h"
#include "platform/math/Types.h"

namespace peek {

class SceneObject;
class Component;

// State of one file being loaded: where we are in it, the first error, and the references to resolve.
struct LoadContext {
  std::string file;
  std::vector<std::string> place;  ///< JSON path of the value being read
  std::string error;               ///< "file: place: problem" of the first failure
  std::function<SceneObject*(std::string_view path)> resolve;  ///< object by path inside the file
  std::vector<std::function<bool(LoadContext&)>> fixups;       ///< run once every object exists

  bool failed() const { return !error.empty(); }
  std::string PlaceString() const;
  // Records the problem at the current place (first one wins) and returns false.
  bool Fail(std::string_view problem);
  bool FailAt(const std::string& where, std::string_view problem);
  bool RunFixups();

  struct Scope {
    Scope(LoadContext& c, std::string part) : ctx(c) { ctx.place.push_back(std::move(part)); }
    ~Scope() { ctx.place.pop_back(); }
    LoadContext& ctx;
  };
};

// Source object -> its clone, for remapping references inside a cloned tree.
using CloneMap = std::unordered_map<const Object*, Object*>;

std::string JsonKindName(const nlohmann::json& j);
std::string RegisteredTypeName(std::type_index type);

// Names of an enumeration's members, for content that writes them as strings.
// Specialise: template <> struct EnumNames<MyEnum> { static constexpr const char* names[] = {"A", "B"}; };
template <class E> struct EnumNames;

// Types without a codec can still be message arguments; they just cannot be written in content or scripts.
template <class V, class = void>
struct FieldCodec {
  static constexpr bool kUnsupported = true;
};
template <class V>
concept HasFieldCodec = !requires { FieldCodec<V>::kUnsupported; };

template <>
struct FieldCodec<bool> {
  static const char* TypeName() { return "bool"; }
  static bool Read(const nlohmann::json& j, bool& v, LoadContext& ctx) {
    if (!j.is_boolean()) return ctx.Fail("expected a bool, got " + JsonKindName(j));
    v = j.get<bool>();
    return true;
  }
  static nlohmann::json Write(bool v) { return v; }
  static void Copy(bool s, bool& d, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<int> {
  static const char* TypeName() { return "int"; }
  static bool Read(const nlohmann::json& j, int& v, LoadContext& ctx) {
    if (j.is_number_integer()) {
      auto w = j.get<long long>();
      if (w < INT32_MIN || w > INT32_MAX) return ctx.Fail("integer out of range");
      v = static_cast<int>(w);
      return true;
    }
    if (j.is_number_float()) {
      double d = j.get<double>();
      // Range first: converting a double beyond long long is undefined.
      if (d >= INT32_MIN && d <= INT32_MAX && d == static_cast<double>(static_cast<long long>(d))) {
        v = static_cast<int>(d);
        return true;
      }
    }
    return ctx.Fail("expected an int, got " + JsonKindName(j));
  }
  static nlohmann::json Write(int v) { return v; }
  static void Copy(int s, int& d, const CloneMap&) { d = s; }
};

// Unsigned values (layer masks) also accept a list of layer indices in content.
template <>
struct FieldCodec<unsigned int> {
  static const char* TypeName() { return "unsigned int"; }
  static bool Read(const nlohmann::json& j, unsigned int& v, LoadContext& ctx) {
    if (j.is_number_unsigned()) {
      auto w = j.get<unsigned long long>();
      if (w > UINT32_MAX) return ctx.Fail("value out of range");
      v = static_cast<unsigned int>(w);
      return true;
    }
    return ctx.Fail("expected a non-negative integer, got " + JsonKindName(j));
  }
  static nlohmann::json Write(unsigned int v) { return v; }
  static void Copy(unsigned int s, unsigned int& d, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<float> {
  static const char* TypeName() { return "float"; }
  static bool Read(const nlohmann::json& j, float& v, LoadContext& ctx) {
    if (!j.is_number()) return ctx.Fail("expected a number, got " + JsonKindName(j));
    const double d = j.get<double>();
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
      return ctx.Fail("number " + j.dump() + " does not fit a float");
    v = static_cast<float>(d);
    return true;
  }
  static nlohmann::json Write(float v) { return v; }
  static void Copy(float s, float& d, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<double> {
  static const char* TypeName() { return "double"; }
  static bool Read(const nlohmann::json& j, double& v, LoadContext& ctx) {
    if (!j.is_number()) return ctx.Fail("expected a number, got " + JsonKindName(j));
    v = j.get<double>();
    return true;
  }
  static nlohmann::json Write(double v) { return v; }
  static void Copy(double s, double& d, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<std::string> {
  static const char* TypeName() { return "string"; }
  static bool Read(const nlohmann::json& j, std::string& v, LoadContext& ctx) {
    if (!j.is_string()) return ctx.Fail("expected a string, got " + JsonKindName(j));
    v = j.get<std::string>();
    return true;
  }
  static nlohmann::json Write(const std::string& v) { return v; }
  static void Copy(const std::string& s, std::string& d, const CloneMap&) { d = s; }
};

bool ReadFloats(const nlohmann::json& j, float* out, int n, LoadContext& ctx, const char* what);

template <>
struct FieldCodec<Vec2> {
  static const char* TypeName() { return "vector2"; }
  static bool Read(const nlohmann::json& j, Vec2& v, LoadContext& ctx) { return ReadFloats(j, &v.x, 2, ctx, "[x, y]"); }
  static nlohmann::json Write(const Vec2& v) { return {v.x, v.y}; }
  static void Copy(const Vec2& s, Vec2& d, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<Vec3> {
  static const char* TypeName() { return "vector3"; }
  static bool Read(const nlohmann::json& j, Vec3& v, LoadContext& ctx) {
    return ReadFloats(j, &v.x, 3, ctx, "[x, y, z]");
  }
  static nlohmann::json Write(const Vec3& v) { return {v.x, v.y, v.z}; }
  static void Copy(const Vec3& s, Vec3& d, const CloneMap&) { d = s; }
};

// Rotations are written as Euler angles in degrees, [x, y, z].
template <>
struct FieldCodec<Quat> {
  static const char* TypeName() { return "rotation"; }
  static bool Read(const nlohmann::json& j, Quat& v, LoadContext& ctx) {
    Vec3 e;
    if (!ReadFloats(j, &e.x, 3, ctx, "Euler angles [x, y, z]")) return false;
    v = Euler(e);
    return true;
  }
  static nlohmann::json Write(const Quat& v) {
    Vec3 e = EulerAngles(v);
    return {e.x, e.y, e.z};
  }
  static void Copy(const Quat& s, Quat& d, const CloneMap&) { d = s; }
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
  static const char* TypeName() { return "colour"; }
  static bool Read(const nlohmann::json& j, Color& v, LoadContext& ctx);
  static nlohmann::json Write(const Color& v) { return {v.r, v.g, v.b, v.a}; }
  static void Copy(const Color& s, Color& d, const CloneMap&) { d = s; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static const char* TypeName() { return "enum"; }
  static bool Read(const nlohmann::json& j, E& v, LoadContext& ctx) {
    if constexpr (requires { EnumNames<E>::names; }) {
      if (j.is_string()) {
        const std::string s = j.get<std::string>();
        int i = 0;
        for (const char* n : EnumNames<E>::names) {
          if (s == n) {
            v = static_cast<E>(i);
            return true;
          }
          ++i;
        }
        return ctx.Fail("unknown value \"" + s + "\"");
      }
    }
    if (!j.is_number_integer()) return ctx.Fail("expected an enumeration member, got " + JsonKindName(j));
    const long long index = j.get<long long>();
    if constexpr (requires { EnumNames<E>::names; }) {
      // A number names a member by its index; one past the names is no member at all.
      const long long count = static_cast<long long>(std::size(EnumNames<E>::names));
      if (index < 0 || index >= count)
        return ctx.Fail("enumeration index " + std::to_string(index) + " is out of 0.." + std::to_string(count - 1));
    }
    v = static_cast<E>(index);
    return true;
  }
  static nlohmann::json Write(E v) {
    if constexpr (requires { EnumNames<E>::names; }) {
      int i = static_cast<int>(v);
      int n = static_cast<int>(std::size(EnumNames<E>::names));
      if (i >= 0 && i < n) return EnumNames<E>::names[i];
    }
    return static_cast<int>(v);
  }
  static void Copy(E s, E& d, const CloneMap&) { d = s; }
};

// Reference to a scene object or a component. Written as the object's path in the file
// ("Level 1/Cover 0"), null for none. For a component the field's type picks the component on that object.
template <class T>
struct FieldCodec<Ref<T>> {
  static const char* TypeName() { return "reference"; }
  static bool Read(const nlohmann::json& j, Ref<T>& v, LoadContext& ctx) {
    v.Reset();
    if (j.is_null()) return true;
    if (!j.is_string()) return ctx.Fail("expected an object path or null, got " + JsonKindName(j));
    std::string path = j.get<std::string>();
    std::string where = ctx.PlaceString();
    Ref<T>* slot = &v;
    ctx.fixups.push_back([slot, path, where](LoadContext& c) {
      SceneObject* obj = c.resolve ? c.resolve(path) : nullptr;
      if (!obj) return c.FailAt(where, "dangling reference \"" + path + "\"");
      if constexpr (std::is_same_v<T, SceneObject>) {
        slot->Reset(obj);
      } else {
        T* typed = obj->GetComponent<T>();
        if (!typed) return c.FailAt(where, "\"" + path + "\" has no " + RegisteredTypeName(typeid(T)));
        slot->Reset(typed);
      }
      return true;
    });
    return true;
  }
  static nlohmann::json Write(const Ref<T>& v);
  static void Copy(const Ref<T>& s, Ref<T>& d, const CloneMap& map) {
    T* target = s.Get();
    if (!target) {
      d.Reset();
      return;
    }
    auto it = map.find(static_cast<const Object*>(target));
    d.Reset(it != map.end() ? dynamic_cast<T*>(it->second) : target);
  }
};

template <class V>
struct FieldCodec<std::vector<V>> {
  static const char* TypeName() { return "list"; }
  static bool Read(const nlohmann::json& j, std::vector<V>& v, LoadContext& ctx) {
    if (!j.is_array()) return ctx.Fail("expected a list, got " + JsonKindName(j));
    v.clear();
    v.resize(j.size());  // sized once: reference fixups keep pointers into it
    for (std::size_t i = 0; i < j.size(); ++i) {
      LoadContext::Scope s(ctx, std::to_string(i));
      if (!FieldCodec<V>::Read(j[i], v[i], ctx)) return false;
    }
    return true;
  }
  static nlohmann::json Write(const std::vector<V>& v) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& e : v) out.push_back(FieldCodec<V>::Write(e));
    return out;
  }
  static void Copy(const std::vector<V>& s, std::vector<V>& d, const CloneMap& map) {
    d.clear();
    d.resize(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) FieldCodec<V>::Copy(s[i], d[i], map);
  }
};

nlohmann::json WriteObjectPath(const SceneObject* obj);
SceneObject* OwnerOf(const Object* target);

template <class T>
nlohmann::json FieldCodec<Ref<T>>::Write(const Ref<T>& v) {
  T* t = v.Get();
  if (!t) return nullptr;
  if constexpr (std::is_same_v<T, SceneObject>) {
    return WriteObjectPath(t);
  } else {
    return WriteObjectPath(OwnerOf(t));
  }
}

}  // namespace peek
