// Template loading, cloning and spawning.
#include "platform/data/Spawning.h"

#include <map>

#include "platform/core/Log.h"
#include "platform/data/Content.h"
#include "platform/data/ObjectReader.h"
#include "platform/core/TypeRegistry.h"

namespace peek {

namespace {
// Loads template files into prototypes and copies object trees. LoadTemplate reads a file once,
// caches the result and hands out shared references to it; Spawn clones such a prototype and
// Instantiate a given object, both through CloneInto. Cloning takes two passes, objects and
// components first, then field values, and the copy joins the world when its batch is committed. A
// template field inside a template calls back into LoadTemplate, so loads can nest.
std::map<std::string, std::shared_ptr<Prototype>>& Cache() {
  static std::map<std::string, std::shared_ptr<Prototype>> cache;
  return cache;
}
// Templates being loaded, to refuse a template that contains itself.
std::vector<std::string>& LoadingStack() {
  static std::vector<std::string> stack;
  return stack;
}

struct ClonePair {
  const Component* source;
  Component* clone;
};

// First pass: creates objects parent before children and records in map which clone stands for
// which source.
SceneObject* CloneTree(const SceneObject& src, ObjectBatch& batch, SceneObject* parent, CloneMap& map,
                       std::vector<ClonePair>& pairs) {
  SceneObject* o = batch.Create(src.name, parent);
  o->tag = src.tag;
  o->layer = src.layer;
  o->SetActive(src.activeSelf());
  const Transform& st = src.transform();
  o->transform().SetLocalPosition(st.localPosition());
  o->transform().SetLocalRotation(st.localRotation());
  o->transform().SetLocalScale(st.localScale());
  map[&src] = o;
  for (const auto& c : src.components()) {
    const TypeInfo* type = c->typeInfo();
    // Such a component gets no entry in map or pairs, so the second pass can rely on typeInfo()
    // being set.
    if (!type) {
      Log::Warning("clone of \"" + src.name + "\": skipped a component of an unregistered type");
      continue;
    }
    Component* copy = o->AddComponent(type->create());
    copy->SetEnabled(c->enabled());
    map[c.get()] = copy;
    pairs.push_back({c.get(), copy});
  }
  for (const Transform* child : st.children()) CloneTree(child->owner(), batch, o, map, pairs);
  return o;
}
}  // namespace

const std::string& TemplateRef::path() const {
  static const std::string none;
  return prototype ? prototype->path : none;
}

SceneObject* CloneInto(const SceneObject& source, ObjectBatch& batch, SceneObject* parent) {
  CloneMap map;
  std::vector<ClonePair> pairs;
  SceneObject* root = CloneTree(source, batch, parent, map, pairs);
  // Fields wait until the whole tree exists: a field of the first child that refers to the second
  // child finds its clone in map, although that clone was created later.
  for (const ClonePair& p : pairs)
    for (const FieldInfo& f : p.source->typeInfo()->fields) f.copy(*p.source, *p.clone, map);
  return root;
}

SceneObject* Instantiate(const SceneObject& source, SceneObject* parent) {
  ObjectBatch batch;
  SceneObject* root = CloneInto(source, batch, parent);
  World::Get().Commit(batch);
  return root;
}

SceneObject* Instantiate(const SceneObject& source, const Vec3& position, const Quat& rotation,
                         SceneObject* parent) {
  ObjectBatch batch;
  SceneObject* root = CloneInto(source, batch, parent);
  // Set before the commit, so the tree is already in place when it goes live.
  root->transform().SetPosition(position);
  root->transform().SetRotation(rotation);
  World::Get().Commit(batch);
  return root;
}

SceneObject* Spawn(const TemplateRef& t, const Vec3& position, const Quat& rotation, SceneObject* parent) {
  if (!t) {
    Log::Error("spawn: the template is empty");
    return nullptr;
  }
  return Instantiate(*t.prototype->root, position, rotation, parent);
}

TemplateRef LoadTemplate(const std::string& path, std::string* error) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return TemplateRef{it->second};
  auto& stack = LoadingStack();
  // If a holds b and b holds a, the stack is a, b when a is asked for again, and the load stops
  // instead of recursing without end.
  for (const auto& p : stack)
    if (p == path) {
      if (error) *error = Content::PathOf(path) + ": /: the template contains itself";
      return {};
    }
  nlohmann::json j;
  if (!Content::ReadJson(path, j, error)) return {};
  auto proto = std::make_shared<Prototype>();
  proto->path = path;
  LoadContext ctx;
  ctx.file = Content::PathOf(path);
  stack.push_back(path);
  nlohmann::json list = nlohmann::json::array({j});
  bool ok = ReadObjectList(list, proto->batch, ctx);
  stack.pop_back();
  if (!ok) {
    if (error) *error = ctx.error;
    return {};
  }
  proto->root = proto->batch.objects.front().get();
  // Stored on success alone, so a path that failed is read again at the next request.
  cache[path] = proto;
  return TemplateRef{proto};
}

// References already handed out keep their prototypes alive; later loads read the files again.
void ClearTemplateCache() { Cache().clear(); }

bool FieldCodec<TemplateRef>::Read(const nlohmann::json& j, TemplateRef& v, LoadContext& ctx) {
  if (j.is_null()) {
    v = {};
    return true;
  }
  if (!j.is_string()) return ctx.Fail("expected a template path, got " + JsonKindName(j));
  std::string error;
  v = LoadTemplate(j.get<std::string>(), &error);
  if (!v) return ctx.Fail("template \"" + j.get<std::string>() + "\" did not load: " + error);
  return true;
}

}  // namespace peek
