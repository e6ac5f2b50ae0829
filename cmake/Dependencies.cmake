# Finds the Debian packages Peekshot is built on and gathers them into one interface target.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(glm REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)

# Recast/Detour ship no CMake or pkg-config files on Debian.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
find_path(STB_INCLUDE_DIR stb_truetype.h PATH_SUFFIXES stb REQUIRED)
# glTF models are read by tinygltf, one header compiled into platform/model (it also builds for the browser).
find_path(TINYGLTF_INCLUDE_DIR tiny_gltf.h REQUIRED)

add_library(peekshot_deps INTERFACE)
target_include_directories(peekshot_deps SYSTEM INTERFACE ${RECAST_INCLUDE_DIR} ${STB_INCLUDE_DIR} ${TINYGLTF_INCLUDE_DIR})
target_link_libraries(peekshot_deps INTERFACE
  SQLite::SQLite3 nlohmann_json::nlohmann_json glm::glm CLI11::CLI11
  PkgConfig::BULLET PkgConfig::SDL2 PkgConfig::EPOXY PkgConfig::OPENAL
  ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB} Threads::Threads)
target_compile_definitions(peekshot_deps INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
