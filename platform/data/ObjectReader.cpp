// Reading object trees from scene and template files.
#include "platform/data/ObjectReader.h"

#include "platform/core/Layers.h"
#include "platform/data/Spawning.h"
#include "platform/core/TypeRegistry.h"

namespace peek {

namespace {
// Turns JSON descriptions into scene objects inside the caller's batch. ReadObjectList walks the
// roots; ReadObject builds one object, its components, then its children by recursion, and
// ReadComponentFields hands each value to the field the component's type registers under that key.
// The first failure returns false up the whole chain, with nested Scopes marking the place, and
// leaves the batch part-filled for the caller to discard. References are settled last, because a
// path may name an object further down the list.
const char* const kObjectKeys[] = {"name",  "tag",        "layer",    "active",  "position", "rotation",
                                   "scale", "components", "children", "template", "comment"};

bool IsObjectKey(const std::string& k) {
  for (const char* key : kObjectKeys)
    if (k == key) return true;
  return false;
}

// Writes layer only on success. Names from project.json resolve only once Content::LoadProject has
// defined them.
bool ReadLayer(const nlohmann::json& j, int& layer, LoadContext& ctx) {
  if (j.is_number_integer()) {
    int l = j.get<int>();
    if (l < 0 || l > 31) return ctx.Fail("layer " + std::to_string(l) + " is out of 0..31");
    layer = l;
    return true;
  }
  if (j.is_string()) {
    int l = Layers::NameToLayer(j.get<std::string>());
    if (l < 0) return ctx.Fail("unknown layer \"" + j.get<std::string>() + "\"");
    layer = l;
    return true;
  }
  return ctx.Fail("expected a layer name or index, got " + JsonKindName(j));
}

bool ReadComponent(const nlohmann::json& j, SceneObject& obj, LoadContext& ctx) {
  if (!j.is_object()) return ctx.Fail("expected a component object, got " + JsonKindName(j));
  auto typeIt = j.find("type");
  if (typeIt == j.end() || !typeIt->is_string()) return ctx.Fail("component without a \"type\"");
  const std::string typeName = typeIt->get<std::string>();
  const TypeInfo* type = TypeRegistry::Get().Find(typeName);
  if (!type) {
    LoadContext::Scope s(ctx, "type");
    return ctx.Fail("unknown component type \"" + typeName + "\"");
  }
  std::unique_ptr<Component> c = type->create();
  // Ownership moves to obj on the next line, so the raw pointer is kept for the steps after it.
  Component* raw = c.get();
  obj.AddComponent(std::move(c));
  // Without the key the component keeps the enabled state it was created with.
  if (auto en = j.find("enabled"); en != j.end()) {
    LoadContext::Scope s(ctx, "enabled");
    bool on = true;
    if (!FieldCodec<bool>::Read(*en, on, ctx)) return false;
    raw->SetEnabled(on);
  }
  return ReadComponentFields(*raw, j, ctx);
}
}  // namespace

bool ReadComponentFields(Component& c, const nlohmann::json& j, LoadContext& ctx) {
  // May be null; then any key not skipped or unpacked below is reported as unknown.
  const TypeInfo* type = c.typeInfo();
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    if (key == "type" || key == "enabled" || key == "comment") continue;
    LoadContext::Scope s(ctx, key);
    // "fields" holds fields whose names are taken by the keys above ("type" of a weapon, say).
    if (key == "fields" && it.value().is_object() && !(type && type->FindField(key))) {
      for (auto f = it.value().begin(); f != it.value().end(); ++f) {
        LoadContext::Scope inner(ctx, f.key());
        const FieldInfo* field = type ? type->FindField(f.key()) : nullptr;
        if (!field) return ctx.Fail("unknown field \"" + f.key() + "\" of " + (type ? type->name : std::string("component")));
        if (!field->Read(c, f.value(), ctx)) return false;
      }
      continue;
    }
    // A "fields" key also lands here when the type has a field of that very name, or when its
    // value is not an object.
    const FieldInfo* f = type ? type->FindField(key) : nullptr;
    if (!f) return ctx.Fail("unknown field \"" + key + "\" of " + (type ? type->name : std::string("component")));
    if (!f->Read(c, it.value(), ctx)) return false;
  }
  return true;
}

bool ReadObject(const nlohmann::json& j, SceneObject* parent, ObjectBatch& batch, LoadContext& ctx) {
  if (!j.is_object()) return ctx.Fail("expected an object, got " + JsonKindName(j));
  // Checked before anything is created, so a misspelt key fails without adding this object to the
  // batch.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!IsObjectKey(it.key())) {
      LoadContext::Scope s(ctx, it.key());
      return ctx.Fail("unknown object key \"" + it.key() + "\"");
    }

  SceneObject* obj = nullptr;
  if (auto t = j.find("template"); t != j.end()) {
    LoadContext::Scope s(ctx, "template");
    TemplateRef ref;
    if (!FieldCodec<TemplateRef>::Read(*t, ref, ctx)) return false;
    if (!ref) return ctx.Fail("empty template");
    // The clone comes first so that the keys below override the template's values; listed
    // components and children are added to the cloned ones.
    obj = CloneInto(*ref.prototype->root, batch, parent);
  } else {
    obj = batch.Create("Object", parent);
  }

  if (auto v = j.find("name"); v != j.end()) {
    LoadContext::Scope s(ctx, "name");
    if (!FieldCodec<std::string>::Read(*v, obj->name, ctx)) return false;
  }
  // ResolveInBatch splits paths at '/', so such a name could not be referenced. The check also
  // covers a name that came from the template.
  if (obj->name.find('/') != std::string::npos) return ctx.Fail("object name \"" + obj->name + "\" contains '/'");
  // Opened only now, when the name is final; it stays open to the end, so errors in components and
  // children carry the object's name too.
  LoadContext::Scope named(ctx, obj->name);
  if (auto v = j.find("tag"); v != j.end()) {
    LoadContext::Scope s(ctx, "tag");
    if (!FieldCodec<std::string>::Read(*v, obj->tag, ctx)) return false;
  }
  if (auto v = j.find("layer"); v != j.end()) {
    LoadContext::Scope s(ctx, "layer");
    if (!ReadLayer(*v, obj->layer, ctx)) return false;
  }
  if (auto v = j.find("active"); v != j.end()) {
    LoadContext::Scope s(ctx, "active");
    bool active = true;
    if (!FieldCodec<bool>::Read(*v, active, ctx)) return false;
    obj->SetActive(active);
  }
  // These values are relative to the parent. A missing key leaves what the template or the new
  // object already had.
  Transform& tf = obj->transform();
  if (auto v = j.find("position"); v != j.end()) {
    LoadContext::Scope s(ctx, "position");
    Vec3 p;
    if (!FieldCodec<Vec3>::Read(*v, p, ctx)) return false;
    tf.SetLocalPosition(p);
  }
  if (auto v = j.find("rotation"); v != j.end()) {
    LoadContext::Scope s(ctx, "rotation");
    Quat q;
    if (!FieldCodec<Quat>::Read(*v, q, ctx)) return false;
    tf.SetLocalRotation(q);
  }
  if (auto v = j.find("scale"); v != j.end()) {
    LoadContext::Scope s(ctx, "scale");
    Vec3 sc;
    if (!FieldCodec<Vec3>::Read(*v, sc, ctx)) return false;
    tf.SetLocalScale(sc);
  }
  if (auto v = j.find("components"); v != j.end()) {
    LoadContext::Scope s(ctx, "components");
    if (!v->is_array()) return ctx.Fail("expected a list of components");
    for (std::size_t i = 0; i < v->size(); ++i) {
      LoadContext::Scope si(ctx, std::to_string(i));
      if (!ReadComponent((*v)[i], *obj, ctx)) return false;
    }
  }
  if (auto v = j.find("children"); v != j.end()) {
    LoadContext::Scope s(ctx, "children");
    if (!v->is_array()) return ctx.Fail("expected a list of children");
    for (std::size_t i = 0; i < v->size(); ++i) {
      LoadContext::Scope si(ctx, std::to_string(i));
      // Each generation takes two levels of JSON nesting, a list and an object, so text accepted
      // by ParseJsonText, at most 256 levels, recurses roughly 128 deep.
      if (!ReadObject((*v)[i], obj, batch, ctx)) return false;
    }
  }
  return true;
}

SceneObject* ResolveInBatch(const ObjectBatch& batch, std::size_t firstRoot, std::string_view path) {
  std::size_t slash = path.find('/');
  // "Level 1/Cover 0" gives the root name "Level 1" and leaves "Cover 0" for Find; without a slash
  // the whole path is the root name.
  std::string_view rootName = path.substr(0, slash);
  for (std::size_t i = firstRoot; i < batch.objects.size(); ++i) {
    SceneObject* o = batch.objects[i].get();
    // Only roots can start a path, so objects with a parent are passed over.
    if (o->transform().parent() || o->name != rootName) continue;
    if (slash == std::string_view::npos) return o;
    // A miss does not end the search: a later root of the same name may hold the child. Among
    // several matches the first in batch order wins.
    if (Transform* t = o->transform().Find(path.substr(slash + 1))) return &t->owner();
  }
  return nullptr;
}

bool ReadObjectList(const nlohmann::json& list, ObjectBatch& batch, LoadContext& ctx) {
  if (!list.is_array()) return ctx.Fail("expected a list of objects, got " + JsonKindName(list));
  // The batch may already hold objects; starting from here keeps references within this list.
  std::size_t first = batch.objects.size();
  for (std::size_t i = 0; i < list.size(); ++i) {
    LoadContext::Scope s(ctx, std::to_string(i));
    if (!ReadObject(list[i], nullptr, batch, ctx)) return false;
  }
  // The resolver refers to the caller's batch, so it is set just for the fixups and cleared
  // afterwards, whether they succeed or not.
  ctx.resolve = [&batch, first](std::string_view path) { return ResolveInBatch(batch, first, path); };
  bool ok = ctx.RunFixups();
  ctx.resolve = nullptr;
  return ok;
}

}  // namespace peek
