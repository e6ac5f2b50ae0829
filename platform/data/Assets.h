// Typed assets: plain data records stored as JSON files under content/ and shared by reference.
// A record type declares its fields once,
//   struct GunRecord { std::string gunName; int price = 0;
//     static void Describe(RecordBuilder<GunRecord>& r) { r.Field("gunName", &GunRecord::gunName).Field("price", &GunRecord::price); } };
//   RegisterRecord<GunRecord>("GunRecord");
// and its files read {"type": "GunRecord", "gunName": "AK", "price": 300}. A field of type AssetRef<GunRecord>
// names the file by its path; the asset's name is the file name without ".json".
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/data/Content.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/FieldRange.h"
#include "platform/core/InlineCall.h"

namespace peek {

template <class T>
class RecordBuilder {
public:
  struct FieldEntry {
    std::string name;
    peek::InlineCall<bool(T&, const nlohmann::json&, LoadContext&)> readValue;  ///< unchecked: use Read
    peek::InlineCall<nlohmann::json(const T&)> write;
    std::optional<FieldRange> range;

    // False (ctx's error set) for a value outside the range or one the field's type refuses.
    bool Read(T& r, const nlohmann::json& j, LoadContext& ctx) const {
      return (!range || range->Check(j, ctx)) && readValue(r, j, ctx);
    }
  };

  template <class V>
  RecordBuilder& Field(std::string name, V T::*member) {
    fields.push_back({std::move(name),
                      [member](T& r, const nlohmann::json& j, LoadContext& ctx) {
                        return FieldCodec<V>::Read(j, r.*member, ctx);
                      },
                      [member](const T& r) { return FieldCodec<V>::Write(r.*member); },
                      std::nullopt});
    return *this;
  }
  // The range of the field declared last: a record file outside it is refused.
  RecordBuilder& Range(double min, double max) {
    fields.back().range = FieldRange{min, max};
    return *this;
  }
  std::vector<FieldEntry> fields;
};

template <class T>
struct RecordType {
  static inline std::string name;
  static inline std::vector<typename RecordBuilder<T>::FieldEntry> fields;
  static inline bool registered = false;
};

template <class T>
void RegisterRecord(std::string name) {
  RecordBuilder<T> builder;
  T::Describe(builder);
  RecordType<T>::name = std::move(name);
  RecordType<T>::fields = std::move(builder.fields);
  RecordType<T>::registered = true;
}

// Reads a record's fields from a JSON object that names its type. False with ctx.error set.
template <class T>
bool ReadRecord(const nlohmann::json& j, T& out, LoadContext& ctx) {
  if (!RecordType<T>::registered) return ctx.Fail("record type is not registered");
  if (!j.is_object()) return ctx.Fail("expected a record object, got " + JsonKindName(j));
  auto type = j.find("type");
  if (type == j.end() || !type->is_string() || type->get<std::string>() != RecordType<T>::name)
    return ctx.Fail("expected \"type\": \"" + RecordType<T>::name + "\"");
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "type" || it.key() == "comment") continue;
    LoadContext::Scope s(ctx, it.key());
    const typename RecordBuilder<T>::FieldEntry* field = nullptr;
    for (const auto& f : RecordType<T>::fields)
      if (f.name == it.key()) field = &f;
    if (!field) return ctx.Fail("unknown field \"" + it.key() + "\" of " + RecordType<T>::name);
    if (!field->Read(out, it.value(), ctx)) return false;
  }
  return true;
}

// A shared, read-only record loaded from content. Empty when the file did not load.
template <class T>
struct AssetRef {
  std::shared_ptr<const T> record;
  std::string path;  ///< relative to the content root
  std::string name;  ///< file name without ".json": the asset's name

  const T* get() const { return record.get(); }
  const T* operator->() const { return record.get(); }
  explicit operator bool() const { return record != nullptr; }
};

std::string AssetNameOf(const std::string& path);

// Loads (once, then cached) the record at path; an empty ref with *error set on failure.
template <class T>
AssetRef<T> LoadAsset(const std::string& path, std::string* error) {
  static std::map<std::string, std::shared_ptr<const T>> cache;
  AssetRef<T> ref;
  ref.path = path;
  ref.name = AssetNameOf(path);
  if (auto it = cache.find(path); it != cache.end()) {
    ref.record = it->second;
    return ref;
  }
  nlohmann::json j;
  if (!Content::ReadJson(path, j, error)) return ref;
  auto record = std::make_shared<T>();
  LoadContext ctx;
  ctx.file = Content::PathOf(path);
  if (!ReadRecord(j, *record, ctx)) {
    if (error) *error = ctx.error;
    return ref;
  }
  cache[path] = record;
  ref.record = record;
  return ref;
}

template <class T>
struct FieldCodec<AssetRef<T>> {
  static const char* TypeName() { return "asset"; }
  static bool Read(const nlohmann::json& j, AssetRef<T>& v, LoadContext& ctx) {
    v = {};
    if (j.is_null()) return true;
    if (!j.is_string()) return ctx.Fail("expected an asset path, got " + JsonKindName(j));
    std::string error;
    v = LoadAsset<T>(j.get<std::string>(), &error);
    if (!v) return ctx.Fail("asset \"" + j.get<std::string>() + "\" did not load: " + error);
    return true;
  }
  static nlohmann::json Write(const AssetRef<T>& v) {
    if (!v) return nullptr;
    return v.path;
  }
  static void Copy(const AssetRef<T>& s, AssetRef<T>& d, const CloneMap&) { d = s; }
};

}  // namespace peek
