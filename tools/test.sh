#!/usr/bin/env bash
# Builds the optimised and the sanitizer builds and runs the whole test suite in both, and the browser build in
# headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
# Unity builds compile each folder as one unit: about half the compile time of a clean build.
unity=(-DCMAKE_UNITY_BUILD=ON)

# The browser test (CTest label "web") is on for this run only: a later plain configure (as the landing script's)
# keeps building and testing just the desktop. It installs and builds what it needs (tools/web-deps.sh, cached).
trap 'cmake --preset release -DPEEKSHOT_WEB_TEST=OFF >/dev/null 2>&1 || true' EXIT
# Its libraries are installed and built (or found in the cache) while the desktop build compiles: most of a cold
# build of them is a single-threaded configure.
mkdir -p build
bash tools/web-deps.sh >build/web-deps.log 2>&1 &
web_deps=$!
cmake --preset release "${unity[@]}" -DPEEKSHOT_WEB_TEST=ON
cmake --build --preset release -j"$jobs"
ctest --preset release -j"$jobs" -LE web
wait "$web_deps" || { tail -30 build/web-deps.log; echo "test: tools/web-deps.sh failed (build/web-deps.log)"; exit 1; }
ctest --preset release -L web

cmake --preset asan "${unity[@]}"
cmake --build --preset asan -j"$jobs"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp"
# Mesa's GL driver keeps allocations until exit that leak checking reports as ours; the offscreen
# rendering tests (and the screenshot command's, whose game renders offscreen) run with leak checking off,
# everything else with it on.
# The peek-view table plays every cover point of every level; under the sanitizers it runs past the test timeout,
# so it runs in the optimised build only. So does the balance envelope: it is a property of the game as shipped, and
# a fight is chaotic enough that the unoptimised build's last-bit differences in maths change who wins.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 ctest --preset asan -j"$jobs" -E '^(Render(Offscreen|Gl)|ScreenshotCommandTest|ShippedScenes/PeekViewTest|balance\.)'
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 ctest --preset asan -j"$jobs" -R '^(Render(Offscreen|Gl)|ScreenshotCommandTest)' --no-tests=ignore
