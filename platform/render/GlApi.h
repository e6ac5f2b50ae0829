// The GL entry points the GL backend calls: desktop GL 3.3 core through epoxy, or WebGL2 (OpenGL ES 3.0) in the
// browser. The backend keeps to what both have.
#pragma once

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace peek::gl {

// The first lines of every shader: the language version, and on ES the default precisions it requires.
#if defined(__EMSCRIPTEN__)
inline constexpr const char* kShaderHeader =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
#else
inline constexpr const char* kShaderHeader = "#version 330 core\n";
#endif

}  // namespace peek::gl
