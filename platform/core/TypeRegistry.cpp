// Registry lookups.
#include "platform/core/TypeRegistry.h"

#include "platform/core/World.h"

namespace peek {

// Finds component types by name or C++ type, and their fields and methods by name, and guards
// writes to fields. The name map owns each TypeInfo and the type map points at the same objects. A
// write is refused for run-time state first, then for range, so a refused value never reaches
// readValue.
bool FieldInfo::Read(Component& c, const nlohmann::json& j, LoadContext& ctx) const {
  if (readOnly) return ctx.Fail("\"" + name + "\" is run-time state and cannot be set");
  if (range && !range->Check(j, ctx)) return false;
  return readValue(c, j, ctx);
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

// The first declared match wins. The pointer leads into the methods vector, so it holds only while
// that vector is unchanged.
const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
  for (const auto& m : methods)
    if (m.name == n) return &m;
  return nullptr;
}

SceneObject* ResolveLivePath(std::string_view path) { return World::Get().FindIncludingInactive(path); }

TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry registry;
  return registry;
}

TypeInfo& TypeRegistry::Add(TypeInfo info) {
  auto it = byName_.find(info.name);
  if (it != byName_.end()) {  // registering twice replaces the declaration in place
    *it->second = std::move(info);
    byType_[it->second->type] = it->second.get();
    return *it->second;
  }
  auto stored = std::make_unique<TypeInfo>(std::move(info));
  // Taken before the unique_ptr is moved into the map, which leaves stored empty.
  TypeInfo* raw = stored.get();
  byName_.emplace(raw->name, std::move(stored));
  byType_[raw->type] = raw;
  return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::Names() const {
  std::vector<std::string> out;
  for (const auto& [name, info] : byName_) out.push_back(name);
  return out;
}

std::unique_ptr<Component> CreateComponent(std::string_view typeName) {
  const TypeInfo* t = TypeRegistry::Get().Find(typeName);
  if (!t) return nullptr;
  return t->create();
}

}  // namespace peek
