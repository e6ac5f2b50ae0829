// The readable name of a C++ type for error lines ("Decision", "float", "Collider*"): the last part of its
// qualified name, without namespaces or template arguments. Read straight from the compiler's type name, so the
// program carries no general demangler (a sizeable share of the browser build for a few error lines).
#pragma once

#include <string>
#include <string_view>
#include <typeindex>

namespace peek {

// The name of a type as the Itanium C++ ABI writes it ("N7EnemyAI8DecisionE", "f"); the encoded text itself
// when it is of a form not read here (a function type, a local class).
std::string ReadableTypeName(std::string_view encoded);
std::string ReadableTypeName(std::type_index type);

}  // namespace peek
