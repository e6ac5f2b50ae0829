#!/usr/bin/env bash
# Plays Peekshot in a browser: installs what is missing (tools/web-deps.sh), builds the web target and serves it
# on 127.0.0.1, printing the address. Options: --port N (default 8080), --build-only.
set -euo pipefail
cd "$(dirname "$0")/.."
port=8080
serve=1
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port=$2; shift 2 ;;
    --build-only) serve=0; shift ;;
    *) echo "web: unknown option $1 (options: --port N, --build-only)" >&2; exit 2 ;;
  esac
done
deps=$(bash tools/web-deps.sh)
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset web -DCMAKE_UNITY_BUILD=ON -DPEEKSHOT_WEB_DEPS="$deps" >/dev/null
cmake --build --preset web -j"$jobs" --target peekshot
echo "web: built build/web/peekshot.js, peekshot.wasm, peekshot.data and the navigation worker (peekshot_nav_worker.js, .wasm)"
[ "$serve" -eq 1 ] || exit 0
echo "web: serving the game at http://127.0.0.1:$port/ (Ctrl-C stops it)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web
