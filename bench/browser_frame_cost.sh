#!/usr/bin/env bash
# The game's frame in the browser beside the native headless frame, in one run on the same work: "Sablo 1" with the
# bot playing and game time stepping 1/60 s a frame. Each side logs the mean and longest cost of the bot's input and
# the world's step over runs of 300 frames. Compared: the browser without drawing (?nodraw) against the native
# headless run, which draws nothing either; then, for scale, the browser drawing through WebGL2 at 640x360 (headless
# Chromium's software GL, whose rasterising runs outside the game's frame). The first run of each (the level's
# start) is left out of the means.
#   bash bench/browser_frame_cost.sh [RUNS]   (after a release build and tools/web.sh --build-only)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-4}
native=$root/build/release/peekshot
web=$root/build/web
[ -x "$native" ] || { echo "browser-frame-cost: no $native (build the release preset first)" >&2; exit 2; }
[ -f "$web/peekshot.wasm" ] || { echo "browser-frame-cost: no $web/peekshot.wasm (run tools/web.sh --build-only)" >&2; exit 2; }
(cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
tmp=$(mktemp -d)
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$web" >"$tmp/server.log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true; rm -rf "$tmp"' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null && break
  sleep 0.1
done
costs() { grep -o 'frame cost:.*' || true; }
"$native" --headless --scene "Sablo 1" --autoplay --frames $((runs * 300)) --frame-time 0.0166667 --prefs :memory: \
  --frame-stats 2>&1 | costs >"$tmp/native.txt"
page() { node "$root/tests/web/frame_cost.mjs" "http://127.0.0.1:$port/index.html" --scene "Sablo 1" \
  --frame-time 0.0166667 --lines "$runs" --width 640 --height 360 "$@" | costs; }
page --nodraw >"$tmp/browser.txt"
page >"$tmp/browser-drawn.txt"
mean_after_first() { awk '{ n++; if (n > 1) { s += $4; k++ } } END { if (k) printf "%.3f", s / k; else print "?" }' "$1"; }
for side in native browser browser-drawn; do
  echo "$side:"; sed 's/^/  /' "$tmp/$side.txt"
done
n=$(mean_after_first "$tmp/native.txt"); b=$(mean_after_first "$tmp/browser.txt"); d=$(mean_after_first "$tmp/browser-drawn.txt")
ratio=$(awk -v b="$b" -v n="$n" 'BEGIN { if (n > 0) printf "%.2f", b / n; else print "?" }')
echo "browser-frame-cost: mean past the first 300 frames: native $n ms, browser $b ms (${ratio}x); browser drawing at 640x360 $d ms"
