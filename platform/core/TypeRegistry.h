// The per-type registry: each component type declares its fields and its methods callable by name once,
//   static void Describe(TypeBuilder<MyComponent>& t) {
//     t.Field("speed", &MyComponent::speed).Method("Fire", &MyComponent::Fire);
//   }
// and registers with RegisterComponent<MyComponent>("MyComponent"). That one declaration serves loading
// content, cloning, named messages, scheduled calls, interface bindings and the scenario runner. A field
// followed by `.Range(min, max)` takes only values inside; one followed by `.ReadOnly()` is run-time state.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/FieldRange.h"

namespace peek {

// The live object at a path (inactive ones too): how object references written in a message argument
// (content bindings, scripts) are resolved, at the moment the argument is read.
SceneObject* ResolveLivePath(std::string_view path);

// A readable (demangled) C++ type name, for error lines.
std::string ReadableTypeName(std::type_index type);

struct MethodInfo {
  std::string name;
  int arity = 0;                       ///< 0 or 1
  std::string argType;                 ///< readable name of the argument type, for error lines
  std::function<bool(Component&, const std::any*)> call;  ///< false: argument missing or of another type
  std::function<bool(const nlohmann::json&, std::any&)> argFromJson;  ///< content and scripts pass arguments as JSON
};

struct FieldInfo {
  std::string name;
  std::function<bool(Component&, const nlohmann::json&, LoadContext&)> read;
  std::function<nlohmann::json(const Component&)> write;
  std::function<void(const Component&, Component&, const CloneMap&)> copy;
  std::optional<FieldRange> range;  ///< numeric fields: the values content and scripts may give it
  bool readOnly = false;            ///< run-time state: read by name and copied by clones, never set from outside
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::uint32_t hooks = 0;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  const FieldInfo* FindField(std::string_view n) const;
  const MethodInfo* FindMethod(std::string_view n) const;
};

class TypeRegistry {
public:
  static TypeRegistry& Get();
  TypeInfo& Add(TypeInfo info);
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  std::vector<std::string> Names() const;

private:
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
  std::map<std::type_index, TypeInfo*> byType_;
};

template <class T>
class TypeBuilder {
public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // C is T or a base of T: fields a base class declares are declared by each type that shows them.
  template <class V, class C>
  TypeBuilder& Field(std::string name, V C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = std::move(name);
    f.read = [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
      return FieldCodec<V>::Read(j, static_cast<T&>(c).*member, ctx);
    };
    f.write = [member](const Component& c) { return FieldCodec<V>::Write(static_cast<const T&>(c).*member); };
    f.copy = [member](const Component& src, Component& dst, const CloneMap& map) {
      FieldCodec<V>::Copy(static_cast<const T&>(src).*member, static_cast<T&>(dst).*member, map);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // The range of the field declared last: content and scripts outside it are refused.
  TypeBuilder& Range(double min, double max) {
    FieldInfo& f = info_.fields.back();
    f.range = FieldRange{min, max};
    f.read = RangeCheckedReader(std::move(f.read), *f.range);
    return *this;
  }

  // The field declared last is run-time state: scripts read it by name and clones copy it, but content
  // and scripts cannot give it a value (the file or step is refused with one line).
  TypeBuilder& ReadOnly() {
    FieldInfo& f = info_.fields.back();
    f.readOnly = true;
    f.read = [name = f.name](Component&, const nlohmann::json&, LoadContext& ctx) {
      return ctx.Fail("\"" + name + "\" is run-time state and cannot be set");
    };
    return *this;
  }

  TypeBuilder& Method(std::string name, void (T::*fn)()) {
    MethodInfo m;
    m.name = std::move(name);
    m.call = [fn](Component& c, const std::any*) {
      (static_cast<T&>(c).*fn)();
      return true;
    };
    m.argFromJson = [](const nlohmann::json&, std::any& out) {
      out.reset();
      return true;
    };
    info_.methods.push_back(std::move(m));
    return *this;
  }

  template <class A>
  TypeBuilder& Method(std::string name, void (T::*fn)(A)) {
    using Arg = std::remove_cvref_t<A>;
    MethodInfo m;
    m.name = std::move(name);
    m.arity = 1;
    if constexpr (HasFieldCodec<Arg>) {
      m.argType = FieldCodec<Arg>::TypeName();
    } else {
      m.argType = ReadableTypeName(typeid(Arg));
    }
    m.call = [fn](Component& c, const std::any* arg) {
      if (!arg || !arg->has_value()) return false;
      if (const Arg* v = std::any_cast<Arg>(arg)) {
        (static_cast<T&>(c).*fn)(*v);
        return true;
      }
      if constexpr (std::is_same_v<Arg, float>) {  // scripts and content write whole numbers as ints
        if (const int* i = std::any_cast<int>(arg)) {
          (static_cast<T&>(c).*fn)(static_cast<float>(*i));
          return true;
        }
      }
      return false;
    };
    m.argFromJson = [](const nlohmann::json& j, std::any& out) {
      if constexpr (HasFieldCodec<Arg>) {
        Arg v{};
        LoadContext ctx;
        ctx.resolve = ResolveLivePath;
        // References inside the argument are resolved before the value is copied out of v.
        if (!FieldCodec<Arg>::Read(j, v, ctx) || !ctx.RunFixups()) return false;
        out = v;
        return true;
      } else {
        return false;
      }
    };
    info_.methods.push_back(std::move(m));
    return *this;
  }

  // Takes over the fields and methods a base type declared.
  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    const TypeInfo* base = TypeRegistry::Get().Find(typeid(B));
    if (base) {
      info_.fields.insert(info_.fields.end(), base->fields.begin(), base->fields.end());
      info_.methods.insert(info_.methods.end(), base->methods.begin(), base->methods.end());
    }
    return *this;
  }

private:
  TypeInfo& info_;
};

// Registers T under name. T provides `static void Describe(TypeBuilder<T>&)` (optional).
template <class T>
const TypeInfo& RegisterComponent(std::string name) {
  TypeInfo info;
  info.name = std::move(name);
  info.type = typeid(T);
  info.hooks = HookMaskOf<T>();
  info.create = [] { return std::unique_ptr<Component>(new T()); };
  TypeInfo& stored = TypeRegistry::Get().Add(std::move(info));
  TypeBuilder<T> builder(stored);
  if constexpr (requires { T::Describe(builder); }) T::Describe(builder);
  return stored;
}

// Makes a registered component by type name; nullptr when the name is unknown.
std::unique_ptr<Component> CreateComponent(std::string_view typeName);

}  // namespace peek
