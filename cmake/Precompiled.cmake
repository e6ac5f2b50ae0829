# Precompiled headers: the JSON library, the maths library and the standard headers are included by nearly
# every file through the type registry, and parsing them again per file was most of the build time.
# Each target gets its own precompiled header (flags differ between libraries, tests and benchmarks).
set(PEEKSHOT_COMMON_PCH
  <algorithm> <any> <cmath> <cstdint> <functional> <map> <memory> <optional> <string> <string_view>
  <typeindex> <unordered_map> <utility> <vector>
  <nlohmann/json.hpp> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)

function(peekshot_precompile target)
  target_precompile_headers(${target} PRIVATE ${PEEKSHOT_COMMON_PCH} ${ARGN})
endfunction()

# Unity builds (CMAKE_UNITY_BUILD=ON, which tools/test.sh uses): the files of one folder are compiled as one
# unit, so the templates every file instantiates are compiled once per folder instead of once per file.
# Grouping by folder keeps a new file from reshuffling the units of other folders. Names at file scope in
# one folder must therefore be distinct, also inside anonymous namespaces.
function(peekshot_unity_by_folder target)
  get_target_property(sources ${target} SOURCES)
  foreach(src ${sources})
    get_filename_component(abs ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(dir ${abs} DIRECTORY)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir})
    string(MAKE_C_IDENTIFIER "${rel}" group)
    set_source_files_properties(${src} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP "${group}")
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
endfunction()
