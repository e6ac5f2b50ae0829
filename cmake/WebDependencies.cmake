# The browser build's libraries: SDL2, Bullet, Recast/Detour and SQLite built from Debian's sources by
# tools/web-deps.sh into its cache, the header-only libraries through its include folder, and what emscripten
# itself provides (WebGL2, OpenAL, IndexedDB-backed files). Gathered into the same interface target as the desktop's.
if(NOT PEEKSHOT_WEB_DEPS)
  if(DEFINED ENV{PEEKSHOT_WEB_CACHE})
    set(web_cache "$ENV{PEEKSHOT_WEB_CACHE}")
  elseif(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(web_cache "$ENV{XDG_CACHE_HOME}/peekshot-web")
  else()
    set(web_cache "$ENV{HOME}/.cache/peekshot-web")
  endif()
  set(PEEKSHOT_WEB_DEPS "${web_cache}/web-deps.cmake" CACHE FILEPATH "Written by tools/web-deps.sh")
endif()
if(NOT EXISTS "${PEEKSHOT_WEB_DEPS}")
  message(FATAL_ERROR "${PEEKSHOT_WEB_DEPS} is missing: run tools/web-deps.sh (or tools/web.sh) first")
endif()
include("${PEEKSHOT_WEB_DEPS}")

function(peekshot_web_library name file)
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${file}")
endfunction()
peekshot_web_library(web_sdl2 "${PEEKSHOT_WEB_SDL2}/lib/libSDL2.a")
peekshot_web_library(web_bullet_dynamics "${PEEKSHOT_WEB_BULLET}/lib/libBulletDynamics.a")
peekshot_web_library(web_bullet_collision "${PEEKSHOT_WEB_BULLET}/lib/libBulletCollision.a")
peekshot_web_library(web_linear_math "${PEEKSHOT_WEB_BULLET}/lib/libLinearMath.a")
peekshot_web_library(web_detour_crowd "${PEEKSHOT_WEB_RECAST}/lib/libDetourCrowd.a")
peekshot_web_library(web_detour "${PEEKSHOT_WEB_RECAST}/lib/libDetour.a")
peekshot_web_library(web_recast "${PEEKSHOT_WEB_RECAST}/lib/libRecast.a")
peekshot_web_library(web_sqlite "${PEEKSHOT_WEB_SQLITE}/lib/libsqlite3.a")

add_library(peekshot_deps INTERFACE)
target_include_directories(peekshot_deps SYSTEM INTERFACE
  "${PEEKSHOT_WEB_HEADERS}" "${PEEKSHOT_WEB_HEADERS}/stb" "${PEEKSHOT_WEB_SDL2}/include"
  "${PEEKSHOT_WEB_BULLET}/include/bullet" "${PEEKSHOT_WEB_RECAST}/include/recastnavigation"
  "${PEEKSHOT_WEB_SQLITE}/include")
target_link_libraries(peekshot_deps INTERFACE
  web_sdl2 web_bullet_dynamics web_bullet_collision web_linear_math web_detour_crowd web_detour web_recast
  web_sqlite)
# The game is built for size (-Oz), which would leave GLM's small vector and matrix operators as calls; inlined they
# make the browser's frame about a quarter cheaper for the same size. The preset's -sINLINING_LIMIT=0 goes further:
# emscripten turns -Oz into -fno-inline-functions, which marks every function not declared inline as never to be
# inlined, also at link time and in files compiled at -O2; allowed again, the frame costs about a third less and
# the wasm is smaller.
target_compile_definitions(peekshot_deps INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL GLM_FORCE_INLINE)
# No C++ exceptions in the browser: emscripten's exceptions route every call that may unwind through JavaScript,
# which made the game's frame many times dearer than the native one. The game catches none on its paths (JSON text
# reports its problems through the parser's callback, platform/data/JsonText.cpp), and one it did not catch ends the
# program on both targets alike.
target_compile_options(peekshot_deps INTERFACE -fno-exceptions)
target_link_options(peekshot_deps INTERFACE -fno-exceptions -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sFULL_ES3=1 -lopenal -lidbfs.js -sALLOW_MEMORY_GROWTH=1)
