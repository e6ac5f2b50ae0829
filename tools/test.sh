#!/usr/bin/env bash
# Builds the optimised and the sanitizer builds and runs the whole test suite in both.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
# Unity builds compile each folder as one unit: about half the compile time of a clean build.
unity=(-DCMAKE_UNITY_BUILD=ON)

cmake --preset release "${unity[@]}"
cmake --build --preset release -j"$jobs"
ctest --preset release -j"$jobs"

cmake --preset asan "${unity[@]}"
cmake --build --preset asan -j"$jobs"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp"
# Mesa's GL driver keeps allocations until exit that leak checking reports as ours; the offscreen
# rendering tests run with leak checking off, everything else with it on.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 ctest --preset asan -j"$jobs" -E '^Render(Offscreen|Gl)'
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 ctest --preset asan -j"$jobs" -R '^Render(Offscreen|Gl)' --no-tests=ignore
