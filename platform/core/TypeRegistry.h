// The per-type registry: each component type declares its fields and its methods callable by name once,
//   static void Describe(TypeBuilder<MyComponent>& t) {
//     t.Field("speed", &MyComponent::speed).Method("Fire", &MyComponent::Fire);
//   }
// and registers with RegisterComponent<MyComponent>("MyComponent"). That one declaration serves loading
// content, cloning, named messages, scheduled calls, interface bindings and the scenario runner. A field
// followed by `.Range(min, max)` takes only values inside (`.RangeAbove(min, max)`: min itself excluded); one
// followed by `.ReadOnly()` is run-time state.
// A method may return a value (a type content can write): scripts call it and check what it returns.
#pragma once

#include <any>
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
#include "platform/core/InlineCall.h"
#include "platform/core/TypeName.h"

namespace peek {

// The live object at a path (inactive ones too): how object references written in a message argument
// (content bindings, scripts) are resolved, at the moment the argument is read.
SceneObject* ResolveLivePath(std::string_view path);


struct MethodInfo {
  std::string name;
  int arity = 0;                       ///< 0 or 1
  std::string argType;                 ///< readable name of the argument type, for error lines
  InlineCall<bool(Component&, const std::any*)> call;  ///< false: argument missing or of another type
  InlineCall<bool(const nlohmann::json&, std::any&)> argFromJson;  ///< content and scripts pass arguments as JSON
  std::string resultType;  ///< readable name of what the method returns; empty: it returns nothing
  // Calls a method that returns a value and writes the value as content writes a field of its type
  // (scripts check it); unset for methods returning nothing. False as for `call`.
  InlineCall<bool(Component&, const std::any*, nlohmann::json& result)> callForValue;
};

struct FieldInfo {
  std::string name;
  InlineCall<bool(Component&, const nlohmann::json&, LoadContext&)> readValue;  ///< unchecked: use Read
  InlineCall<nlohmann::json(const Component&)> write;
  InlineCall<void(const Component&, Component&, const CloneMap&)> copy;
  std::optional<FieldRange> range;  ///< numeric fields: the values content and scripts may give it
  bool readOnly = false;            ///< run-time state: read by name and copied by clones, never set from outside

  // Sets the field from content or a script: refused (false, ctx's error set) for run-time state and for a
  // value outside the range.
  bool Read(Component& c, const nlohmann::json& j, LoadContext& ctx) const;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::uint32_t hooks = 0;
  std::unique_ptr<Component> (*create)() = nullptr;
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
    f.readValue = [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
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
  TypeBuilder& Range(double min, double max) { return WithRange(FieldRange{min, max}); }

  // The same with min itself outside: for lengths, times and rates that must be more than min.
  TypeBuilder& RangeAbove(double min, double max = kNoLimit) { return WithRange(FieldRange{min, max, true}); }

  // The field declared last is run-time state: scripts read it by name and clones copy it, but content
  // and scripts cannot give it a value (the file or step is refused with one line).
  TypeBuilder& ReadOnly() {
    info_.fields.back().readOnly = true;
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

  // Methods returning a value: callable by name like the others (the value is dropped), and by scripts
  // that check what they return.
  template <class R>
    requires(!std::is_void_v<R>)
  TypeBuilder& Method(std::string name, R (T::*fn)() const) {
    return ValueMethod<R, void>(std::move(name), [fn](T& t, const void*) { return (t.*fn)(); });
  }
  template <class R>
    requires(!std::is_void_v<R>)
  TypeBuilder& Method(std::string name, R (T::*fn)()) {
    return ValueMethod<R, void>(std::move(name), [fn](T& t, const void*) { return (t.*fn)(); });
  }
  template <class R, class A>
    requires(!std::is_void_v<R>)
  TypeBuilder& Method(std::string name, R (T::*fn)(A) const) {
    using Arg = std::remove_cvref_t<A>;
    return ValueMethod<R, Arg>(std::move(name), [fn](T& t, const Arg* a) { return (t.*fn)(*a); });
  }
  template <class R, class A>
    requires(!std::is_void_v<R>)
  TypeBuilder& Method(std::string name, R (T::*fn)(A)) {
    using Arg = std::remove_cvref_t<A>;
    return ValueMethod<R, Arg>(std::move(name), [fn](T& t, const Arg* a) { return (t.*fn)(*a); });
  }

  template <class A>
  TypeBuilder& Method(std::string name, void (T::*fn)(A)) {
    using Arg = std::remove_cvref_t<A>;
    MethodInfo m;
    m.name = std::move(name);
    m.arity = 1;
    m.argType = ArgTypeName<Arg>();
    m.call = [fn](Component& c, const std::any* arg) {
      return WithArgument<Arg>(arg, [&](const Arg& v) { (static_cast<T&>(c).*fn)(v); });
    };
    m.argFromJson = ArgReader<Arg>();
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
  TypeBuilder& WithRange(FieldRange range) {
    info_.fields.back().range = range;
    return *this;
  }

  // Calls use(argument as Arg); false when the argument is missing or of another type. Scripts and content
  // write whole numbers as ints, so a float argument also takes an int.
  template <class Arg, class Use>
  static bool WithArgument(const std::any* arg, Use&& use) {
    if (!arg || !arg->has_value()) return false;
    if (const Arg* v = std::any_cast<Arg>(arg)) {
      use(*v);
      return true;
    }
    if constexpr (std::is_same_v<Arg, float>) {
      if (const int* i = std::any_cast<int>(arg)) {
        use(static_cast<float>(*i));
        return true;
      }
    }
    return false;
  }

  // Arg is void for a method without an argument.
  template <class R, class Arg, class Invoke>
  TypeBuilder& ValueMethod(std::string name, Invoke invoke) {
    using Result = std::remove_cvref_t<R>;
    static_assert(HasFieldCodec<Result>, "a method called by name returns a value that content can write");
    MethodInfo m;
    if constexpr (std::is_void_v<Arg>) {
      m.argFromJson = [](const nlohmann::json&, std::any& out) {
        out.reset();
        return true;
      };
    } else {
      m.arity = 1;
      m.argType = ArgTypeName<Arg>();
      m.argFromJson = ArgReader<Arg>();
    }
    m.name = std::move(name);
    m.resultType = FieldCodec<Result>::TypeName();
    const auto forValue = [invoke](Component& c, const std::any* arg, nlohmann::json& result) {
      if constexpr (std::is_void_v<Arg>) {
        result = FieldCodec<Result>::Write(invoke(static_cast<T&>(c), nullptr));
        return true;
      } else {
        return WithArgument<Arg>(arg, [&](const Arg& a) { result = FieldCodec<Result>::Write(invoke(static_cast<T&>(c), &a)); });
      }
    };
    m.callForValue = forValue;
    m.call = [forValue](Component& c, const std::any* arg) {
      nlohmann::json ignored;
      return forValue(c, arg, ignored);
    };
    info_.methods.push_back(std::move(m));
    return *this;
  }

  template <class Arg>
  static std::string ArgTypeName() {
    if constexpr (HasFieldCodec<Arg>) {
      return FieldCodec<Arg>::TypeName();
    } else {
      return ReadableTypeName(typeid(Arg));
    }
  }

  template <class Arg>
  static InlineCall<bool(const nlohmann::json&, std::any&)> ArgReader() {
    return [](const nlohmann::json& j, std::any& out) {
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
  }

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
