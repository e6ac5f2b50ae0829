// Spawn templates and cloning. A template file holds one object tree; it is loaded once into a
// prototype that never runs, and each spawn clones it. Cloning a live object works the same way.
// References inside the cloned tree point into the clone; references outside it are kept.
#pragma once

#include <memory>
#include <string>

#include "platform/core/World.h"
#include "platform/core/FieldCodec.h"

namespace peek {

struct Prototype {
  std::string path;  ///< relative to the content root
  ObjectBatch batch;
  SceneObject* root = nullptr;
};

// A spawn template referenced from content as its path, e.g. "templates/bullet.json".
struct TemplateRef {
  std::shared_ptr<Prototype> prototype;
  explicit operator bool() const { return prototype && prototype->root; }
  const std::string& path() const;
};

// Loads (once, then cached) a template; an empty ref with *error set on failure.
TemplateRef LoadTemplate(const std::string& path, std::string* error);
void ClearTemplateCache();

// Clones source's tree into batch, under parent; returns the clone's root.
SceneObject* CloneInto(const SceneObject& source, ObjectBatch& batch, SceneObject* parent);

// Clones and makes live at once. Spawn of an empty template logs an error and returns nullptr.
SceneObject* Instantiate(const SceneObject& source, SceneObject* parent = nullptr);
SceneObject* Instantiate(const SceneObject& source, const Vec3& position, const Quat& rotation,
                         SceneObject* parent = nullptr);
SceneObject* Spawn(const TemplateRef& t, const Vec3& position, const Quat& rotation, SceneObject* parent = nullptr);

template <>
struct FieldCodec<TemplateRef> {
  static const char* TypeName() { return "template"; }
  static bool Read(const nlohmann::json& j, TemplateRef& v, LoadContext& ctx);
  static nlohmann::json Write(const TemplateRef& v) {
    if (!v) return nullptr;
    return v.path();
  }
  static void Copy(const TemplateRef& s, TemplateRef& d, const CloneMap&) { d = s; }
};

}  // namespace peek
