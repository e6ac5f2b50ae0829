// Builds scene objects from their JSON description (the shared format of scene and template files):
//   {"name": "Crate", "tag": "Untagged", "layer": "Default", "active": true,
//    "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//    "template": "templates/crate.json",          (optional: start from a spawn template)
//    "components": [{"type": "MeshRenderer", "enabled": true, "colour": "#808080"}],
//    "children": [ ... ]}
// References between objects are paths from a root object of the same file: "Level 1/Cover 0".
#pragma once

#include <nlohmann/json.hpp>

#include "platform/core/World.h"
#include "platform/core/FieldCodec.h"

namespace peek {

// Reads one object (and its subtree) into batch under parent. False with ctx.error set.
bool ReadObject(const nlohmann::json& j, SceneObject* parent, ObjectBatch& batch, LoadContext& ctx);
// Reads a list of root objects, then resolves every reference among them.
bool ReadObjectList(const nlohmann::json& list, ObjectBatch& batch, LoadContext& ctx);
// Reads the fields of one component from its JSON object (every key but "type" and "enabled").
bool ReadComponentFields(Component& c, const nlohmann::json& j, LoadContext& ctx);
// Resolves "Root/Child/..." among the root objects of a batch.
SceneObject* ResolveInBatch(const ObjectBatch& batch, std::size_t firstRoot, std::string_view path);

}  // namespace peek
