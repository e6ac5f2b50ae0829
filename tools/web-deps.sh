#!/usr/bin/env bash
# Installs and builds what the browser build needs, all from Debian: the emscripten and chromium packages, the
# header-only libraries' -dev packages, and the sources of SDL2, Bullet, Recast/Detour and SQLite, fetched through a
# private apt source list (the machine's own lists stay as they are) and built once with emscripten into a cache
# folder keyed by their versions. Writes web-deps.cmake there, which the web preset reads; prints its path last.
set -euo pipefail

cache=${PEEKSHOT_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/peekshot-web}
jobs=$(nproc 2>/dev/null || echo 2)
# Each library's recipe number: bump one when its build recipe below changes, so that library is built again.
declare -A recipe=([libsdl2]=3 [sqlite3]=3 [bullet]=4 [recastnavigation]=4)
# The libraries are built as LLVM bitcode, so the game's link optimises them together with its own code and keeps
# only what it calls. SDL2 and SQLite run a few calls a frame and are built for size. The physics steps every frame
# and the navigation mesh is built whenever the soldier's next stretch of ground changes, a stall of 40 ms at -Oz
# against 15 ms natively; built for speed (-O2) the stall is as short as natively, for about 85 KB more of the
# gzipped game. (The game's own code at -O2 made its frame no cheaper in the browser, and stays at -Oz.)
opt_flags="-Oz -flto"
fast_flags=${PEEKSHOT_WEB_FAST_FLAGS:-"-O2 -flto"}
say() { echo "web-deps: $*" >&2; }

# --- Debian packages -------------------------------------------------------------------------------------------
packages=(emscripten chromium dpkg-dev tcl cmake ninja-build python3
  nlohmann-json3-dev libglm-dev libcli11-dev libstb-dev libtinygltf-dev fonts-dejavu-core fonttools libgtest-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then sudo_cmd=(); else sudo_cmd=(sudo); fi
  say "installing ${missing[*]}"
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q >&2
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
fi
# Debian's emscripten runs its JS optimizer with a node that must find Debian's acorn.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emver=$(dpkg-query -W -f='${Version}' emscripten)

mkdir -p "$cache"
work=$(mktemp -d "$cache/tmp.XXXXXX")
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"

# --- A private source list for the archive the machine already uses ---------------------------------------------
# Every Debian entry of the machine's lists, as deb-src; apt reads and writes only files under $work.
mkdir -p "$work/apt/parts" "$work/apt/lists/partial" "$work/apt/cache"
: >"$work/apt/sources.list"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  grep -E '^[[:space:]]*deb[[:space:]]' "$f" | grep -i debian | sed -E 's/^[[:space:]]*deb[[:space:]]/deb-src /' \
    >>"$work/apt/sources.list" || true
done
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  # deb822 paragraphs: keep those naming a Debian archive, and ask for their sources.
  awk 'BEGIN { RS = ""; ORS = "\n\n" } tolower($0) ~ /debian/ && /Types:[^\n]*deb/ {
         sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >"$work/apt/parts/$(basename "$f")"
done
apt_opts=(-o "Dir::Etc::SourceList=$work/apt/sources.list" -o "Dir::Etc::SourceParts=$work/apt/parts"
  -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache"
  -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache=" -o "APT::Sandbox::User=$(id -un)")
say "reading the archive's source index (private list)"
online=1
apt-get "${apt_opts[@]}" update -q >&2 || online=0

# The version the archive holds of a source package.
source_version() {
  apt-cache "${apt_opts[@]}" showsrc "$1" | awk '/^Package: / { p = $2 } /^Version: / && p == "'"$1"'" { print $2; exit }'
}

# Fetches a source package into $work/src/NAME and prints that folder.
fetch_source() {
  local name=$1
  mkdir -p "$work/src/$name"
  (cd "$work/src/$name" && apt-get "${apt_opts[@]}" source -q "$name" >&2)
  find "$work/src/$name" -mindepth 1 -maxdepth 1 -type d | head -1
}

# The folder a library is installed in: keyed by its source version, the emscripten version and the recipe.
prefix_of() { echo "$cache/$1-$2-em$emver-r${recipe[$1]}"; }

# emcmake's CMake with our common flags (FLAGS=... em_cmake for other optimisation flags).
em_cmake() {
  local flags=${FLAGS:-$opt_flags}
  emcmake cmake -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_C_FLAGS_MINSIZEREL="$flags" \
    -DCMAKE_CXX_FLAGS_MINSIZEREL="$flags" "$@" >&2
}

# The game takes from SDL only its video (the canvas, its GL context), events (touches, keys, the mouse) and timer;
# sound goes through OpenAL and files through the C library. Every other subsystem is left out: fewer configure
# checks (each one an emscripten link), fewer files to compile and a smaller game. The game draws through GL and
# never blits a surface, so SDL's software blitters, RLE and YUV code go too (SDL_LEAN_AND_MEAN).
build_sdl2() {
  local src=$1 prefix=$2
  em_cmake -S "$src" -B "$work/b-sdl2" -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON \
    -DCMAKE_C_FLAGS_MINSIZEREL="$opt_flags -DSDL_LEAN_AND_MEAN=1" \
    -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF -DSDL_ATOMIC=OFF -DSDL_AUDIO=OFF -DSDL_RENDER=OFF \
    -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF -DSDL_FILESYSTEM=OFF -DSDL_SENSOR=OFF \
    -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_LOADSO=OFF -DSDL_CPUINFO=OFF -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF \
    -DSDL_DUMMYVIDEO=OFF -DSDL_OFFSCREEN=OFF -DSDL_VIRTUAL_JOYSTICK=OFF -DSDL_CCACHE=OFF
  cmake --build "$work/b-sdl2" -j"$jobs" >&2
  cmake --install "$work/b-sdl2" >&2
}

build_bullet() {
  local src=$1 prefix=$2
  FLAGS=$fast_flags em_cmake -S "$src" -B "$work/b-bullet" -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON \
    -DUSE_DOUBLE_PRECISION=OFF -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF
  cmake --build "$work/b-bullet" -j"$jobs" --target BulletCollision BulletDynamics LinearMath >&2
  mkdir -p "$prefix/lib" "$prefix/include/bullet"
  cp "$work"/b-bullet/src/BulletCollision/libBulletCollision.a "$work"/b-bullet/src/BulletDynamics/libBulletDynamics.a \
    "$work"/b-bullet/src/LinearMath/libLinearMath.a "$prefix/lib/"
  (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
}

build_recast() {
  local src=$1 prefix=$2
  FLAGS=$fast_flags em_cmake -S "$src" -B "$work/b-recast" -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF
  cmake --build "$work/b-recast" -j"$jobs" --target Recast Detour DetourCrowd >&2
  mkdir -p "$prefix/lib" "$prefix/include/recastnavigation"
  find "$work/b-recast" -name 'lib*.a' -exec cp {} "$prefix/lib/" \;
  for d in Recast Detour DetourCrowd; do cp "$src/$d/Include/"*.h "$prefix/include/recastnavigation/"; done
}

build_sqlite() {
  local src=$1 prefix=$2
  # The amalgamation is generated on this machine (native tools and tclsh) without the SQL features the store
  # never uses (its parser too), then compiled with emscripten. The store needs tables WITHOUT ROWID, upserts,
  # transactions, the write-ahead log and the quick check.
  local omit=(-DSQLITE_THREADSAFE=0 -DSQLITE_DQS=0 -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_LIKE_DOESNT_MATCH_BLOBS
    -DSQLITE_MAX_EXPR_DEPTH=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_SHARED_CACHE
    -DSQLITE_OMIT_PROGRESS_CALLBACK -DSQLITE_OMIT_AUTHORIZATION -DSQLITE_OMIT_COMPLETE -DSQLITE_OMIT_DECLTYPE
    -DSQLITE_OMIT_TRACE -DSQLITE_OMIT_UTF16 -DSQLITE_OMIT_GET_TABLE -DSQLITE_OMIT_TCL_VARIABLE -DSQLITE_OMIT_JSON
    -DSQLITE_OMIT_EXPLAIN -DSQLITE_OMIT_INTROSPECTION_PRAGMAS -DSQLITE_OMIT_WINDOWFUNC -DSQLITE_OMIT_VIRTUALTABLE
    -DSQLITE_OMIT_TRIGGER -DSQLITE_OMIT_ALTERTABLE -DSQLITE_OMIT_ANALYZE
    -DSQLITE_OMIT_AUTOVACUUM -DSQLITE_OMIT_CTE -DSQLITE_OMIT_FOREIGN_KEY -DSQLITE_OMIT_REINDEX -DSQLITE_OMIT_VACUUM
    -DSQLITE_OMIT_DATETIME_FUNCS -DSQLITE_OMIT_BLOB_LITERAL -DSQLITE_OMIT_CAST
    -DSQLITE_OMIT_CHECK -DSQLITE_OMIT_COMPOUND_SELECT -DSQLITE_OMIT_SUBQUERY -DSQLITE_OMIT_LOCALTIME
    -DSQLITE_OMIT_INCRBLOB -DSQLITE_OMIT_SCHEMA_VERSION_PRAGMAS -DSQLITE_OMIT_TEMPDB -DSQLITE_UNTESTABLE)
  mkdir -p "$work/b-sqlite"
  (cd "$work/b-sqlite" && "$src/configure" --disable-tcl >&2 && make -j"$jobs" OPTS="${omit[*]}" sqlite3.c >&2)
  mkdir -p "$prefix/lib" "$prefix/include"
  emcc $opt_flags "${omit[@]}" -c "$work/b-sqlite/sqlite3.c" -o "$work/b-sqlite/sqlite3.o" >&2
  emar rcs "$prefix/lib/libsqlite3.a" "$work/b-sqlite/sqlite3.o" >&2
  cp "$work/b-sqlite/sqlite3.h" "$prefix/include/"
}

# Builds one library unless the cache holds it at the archive's version. Prints its prefix.
ensure_library() {
  local pkg=$1 builder=$2 version prefix src
  local current="$cache/$pkg.current"
  if [ "$online" -eq 0 ]; then
    [ -f "$current" ] && [ -f "$(cat "$current")/.built" ] || { say "error: the archive is not reachable"; exit 1; }
    say "$pkg: archive not reachable, using the cached build"
    cat "$current"
    return
  fi
  version=$(source_version "$pkg")
  [ -n "$version" ] || { say "error: the archive has no source package $pkg"; exit 1; }
  prefix=$(prefix_of "$pkg" "$version")
  if [ -f "$prefix/.built" ]; then
    say "$pkg $version: cached in $prefix"
  else
    say "$pkg $version: fetching and building with emscripten $emver"
    rm -rf "$prefix"
    local started=$SECONDS
    src=$(fetch_source "$pkg")
    "$builder" "$src" "$prefix"
    touch "$prefix/.built"
    say "$pkg $version: built in $((SECONDS - started)) s"
  fi
  echo "$prefix" >"$current"
  echo "$prefix"
}

sdl2=$(ensure_library libsdl2 build_sdl2)
bullet=$(ensure_library bullet build_bullet)
recast=$(ensure_library recastnavigation build_recast)
sqlite=$(ensure_library sqlite3 build_sqlite)

# --- Header-only libraries: a folder holding only them, not the whole of /usr/include ----------------------------
headers="$cache/headers"
rm -rf "$headers"
mkdir -p "$headers"
for h in nlohmann glm CLI stb tiny_gltf.h; do
  [ -e "/usr/include/$h" ] && ln -s "/usr/include/$h" "$headers/$h"
done

out="$cache/web-deps.cmake"
cat >"$out" <<EOF
# Written by tools/web-deps.sh: where the browser build's libraries are.
set(PEEKSHOT_WEB_SDL2 "$sdl2")
set(PEEKSHOT_WEB_BULLET "$bullet")
set(PEEKSHOT_WEB_RECAST "$recast")
set(PEEKSHOT_WEB_SQLITE "$sqlite")
set(PEEKSHOT_WEB_HEADERS "$headers")
set(PEEKSHOT_WEB_GTEST_SOURCE "/usr/src/googletest")
EOF
echo "$out"
