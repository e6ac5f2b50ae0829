// Compiles the glTF parsing library's code once, into the model module (it ships as a single header).
// The wrapper comes first for its options; the library header is then read again for its code, which
// lies outside its include guard.
#include "platform/model/TinyGltf.h"

#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
#undef TINYGLTF_IMPLEMENTATION
