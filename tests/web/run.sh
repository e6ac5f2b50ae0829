#!/usr/bin/env bash
# The browser test: installs and builds the browser build's libraries (cached), builds the web target and its unit
# tests, runs those under node, serves the page on 127.0.0.1 and plays it in headless Chromium (browser_test.mjs).
#   bash tests/web/run.sh OUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$root/build/web-test}
mkdir -p "$out"
cd "$root"
deps=$(bash tools/web-deps.sh)
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
jobs=$(nproc 2>/dev/null || echo 2)
started=$SECONDS
cmake --preset web -DCMAKE_UNITY_BUILD=ON -DPEEKSHOT_WEB_DEPS="$deps" >"$out/configure.log" 2>&1 \
  || { tail -20 "$out/configure.log"; exit 1; }
cmake --build --preset web -j"$jobs" --target peekshot peekshot_web_tests >"$out/build.log" 2>&1 \
  || { grep -E 'error|FAILED' "$out/build.log" | head -20; exit 1; }
echo "web: built in $((SECONDS - started)) s"
# The shims' tests on this target: the same tables as on the desktop.
node --no-experimental-fetch build/web/peekshot_web_tests.js
(cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
source "$here/serve_page.sh"
serve_page build/web "$out/server.log"
trap 'kill $server 2>/dev/null || true' EXIT
for f in build/web/peekshot.wasm build/web/peekshot.data; do
  echo "web: $(basename "$f") $(stat -c %s "$f") bytes, $(gzip -9c "$f" | wc -c) gzipped"
done
node "$here/browser_test.mjs" "http://127.0.0.1:$port/index.html" "$out"
# The game's frame in the browser beside the native headless frame, on the same work in one run, when the native
# game is built (tools/test.sh builds it first).
if [ -x "$root/build/release/peekshot" ]; then
  bash "$root/bench/browser_frame_cost.sh" 3 1 || echo "web: the frame-cost comparison did not run"
fi
