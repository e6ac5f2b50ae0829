// Shared enemy-AI assets: states, actions, decisions and stats, each a JSON file under content/ that names
// its kind by the editor menu name ({"type": "Enemy AI/Decisions/Hear"}). Unlike plain records these are
// polymorphic (a state holds actions of any kind), may refer to each other in cycles (a state's transition
// leads back to it), and a few keep mutable memory shared by every enemy that uses them. So they have their
// own loader: one instance per file for the whole run, owned by the loader, referred to by AiRef.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/FieldCodec.h"
#include "platform/core/FieldRange.h"
#include "platform/core/InlineCall.h"

namespace EnemyAI {

class AiAsset {
public:
  virtual ~AiAsset() = default;
  std::string name;  ///< file name without ".json"; empty for assets made in code
  std::string path;  ///< content path it was loaded from
  std::string kind;  ///< editor menu name of its type

  // Checked once the fields are read; false with *problem refuses the file.
  virtual bool Validate(std::string* problem) const { return true; }
  // Runs once every file of the load is read (and before anyone uses the asset).
  virtual void OnLoaded() {}
};

// A non-owning reference to a shared asset; the loader (or the code that made the asset) owns it.
template <class T>
struct AiRef {
  T* asset = nullptr;
  AiRef() = default;
  AiRef(T* a) : asset(a) {}
  T* get() const { return asset; }
  T* operator->() const { return asset; }
  T& operator*() const { return *asset; }
  explicit operator bool() const { return asset != nullptr; }
  bool operator==(const AiRef& o) const { return asset == o.asset; }
  bool operator==(const T* p) const { return asset == p; }
};

template <class T>
class AiAssetBuilder {
public:
  struct FieldEntry {
    std::string name;
    peek::InlineCall<bool(T&, const nlohmann::json&, peek::LoadContext&)> readValue;  ///< unchecked: use Read
    std::optional<peek::FieldRange> range;

    // False (ctx's error set) for a value outside the range or one the field's type refuses.
    bool Read(T& a, const nlohmann::json& j, peek::LoadContext& ctx) const {
      return (!range || range->Check(j, ctx)) && readValue(a, j, ctx);
    }
  };
  template <class V, class C>
  AiAssetBuilder& Field(std::string fieldName, V C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    fields.push_back({std::move(fieldName),
                      [member](T& a, const nlohmann::json& j, peek::LoadContext& ctx) {
                        return peek::FieldCodec<V>::Read(j, a.*member, ctx);
                      },
                      std::nullopt});
    return *this;
  }
  // The range of the field declared last: an asset file outside it is refused.
  AiAssetBuilder& Range(double min, double max) {
    fields.back().range = peek::FieldRange{min, max};
    return *this;
  }
  std::vector<FieldEntry> fields;
};

struct AiAssetKind {
  std::string name;  ///< editor menu name, the "type" of its files
  std::type_index type = typeid(void);
  std::unique_ptr<AiAsset> (*create)() = nullptr;
  bool (*readField)(AiAsset&, const nlohmann::json& key, const std::string& field, peek::LoadContext&) = nullptr;
  std::vector<std::string> fieldNames;
};

namespace AiAssets {
void AddKind(AiAssetKind kind);
const AiAssetKind* FindKind(std::string_view name);
const AiAssetKind* FindKind(std::type_index type);
std::vector<std::string> KindNames();

// The asset at a content path, loaded once and kept for the run; nullptr with *error set when the file, or
// any asset it refers to, is refused (then none of the assets that load started is kept).
AiAsset* Load(const std::string& path, std::string* error);
// Forgets every loaded asset. Only for tests and tools, with no controller alive that uses them.
void ClearCache();
}  // namespace AiAssets

// Registers T (derived from AiAsset) under its editor menu name; T provides
// `static void Describe(AiAssetBuilder<T>&)` when it has content fields.
template <class T>
struct AiAssetFields {
  static inline std::vector<typename AiAssetBuilder<T>::FieldEntry> fields;
};

template <class T>
void RegisterAiAsset(std::string menuName) {
  AiAssetBuilder<T> builder;
  if constexpr (requires { T::Describe(builder); }) T::Describe(builder);
  AiAssetFields<T>::fields = std::move(builder.fields);
  AiAssetKind kind;
  kind.name = std::move(menuName);
  kind.type = typeid(T);
  kind.create = [] { return std::unique_ptr<AiAsset>(new T()); };
  for (const auto& f : AiAssetFields<T>::fields) kind.fieldNames.push_back(f.name);
  kind.readField = [](AiAsset& a, const nlohmann::json& j, const std::string& field, peek::LoadContext& ctx) {
    for (const auto& f : AiAssetFields<T>::fields)
      if (f.name == field) return f.Read(static_cast<T&>(a), j, ctx);
    return ctx.Fail("unknown field \"" + field + "\"");
  };
  AiAssets::AddKind(std::move(kind));
}

// A readable name of the asset kinds T stands for, for error lines: the kind name, or the C++ name.
std::string AiKindNameOf(std::type_index type);

}  // namespace EnemyAI

namespace peek {

// An asset field is written as the asset's content path ("ai/states/Patrol.json"), null for none.
template <class T>
struct FieldCodec<EnemyAI::AiRef<T>> {
  static const char* TypeName() { return "AI asset"; }
  static bool Read(const nlohmann::json& j, EnemyAI::AiRef<T>& v, LoadContext& ctx) {
    v = {};
    if (j.is_null()) return true;
    if (!j.is_string()) return ctx.Fail("expected an AI asset path or null, got " + JsonKindName(j));
    const std::string path = j.get<std::string>();
    std::string error;
    EnemyAI::AiAsset* a = EnemyAI::AiAssets::Load(path, &error);
    if (!a) return ctx.Fail("AI asset \"" + path + "\" did not load: " + error);
    T* typed = dynamic_cast<T*>(a);
    if (!typed)
      return ctx.Fail("\"" + path + "\" is a \"" + a->kind + "\", not " + EnemyAI::AiKindNameOf(typeid(T)));
    v = typed;
    return true;
  }
  static nlohmann::json Write(const EnemyAI::AiRef<T>& v) {
    if (!v) return nullptr;
    if (v->path.empty()) return v->name;
    return v->path;
  }
  static void Copy(const EnemyAI::AiRef<T>& s, EnemyAI::AiRef<T>& d, const CloneMap&) { d = s; }
};

}  // namespace peek
