#!/usr/bin/env bash
# The game's frame in the browser beside the native headless frame, in one run on the same work: "Sablo 1" with the
# bot playing and game time stepping 1/60 s a frame, the store in a file on both sides. Each side logs, per run of
# 300 frames, the mean and longest cost of the bot's input and the world's step, the median frame (the frame
# without its stalls: a navigation mesh built when the soldier moves on, another process given the core) and the
# typical frame (the mean of the middle 80 %: the page's clock reads in 5 us steps, on which its medians fall).
# Compared: the browser without drawing or sound (?nodraw&nosound) against the native headless run, which has
# neither, twice: with frames back to back (headless as it runs; the page with ?unpaced), and with frames 1/60 s of
# wall clock apart, as a display paces them (headless --paced; the page at its repaints): a frame after an idle gap
# finds the processor's caches cold and costs several times more. The pairs are taken in turn REPEATS times, since a
# shared machine's load changes from minute to minute; then,
# for scale, the browser with sound (Web Audio), and with sound and drawing through WebGL2 at 640x360 (headless
# Chromium's software GL, whose rasterising runs outside the game's frame). The page is served cross-origin
# isolated, so that its clock reads to 5 us and not 100 us. The first run of each (the level's start) is left out.
# The page's navigation worker is served beside it; with frames back to back its replies come too late and each
# rebuilt mesh is built in the frame, as the native run waits for its builder thread then.
#   taskset -c 8-13 bash bench/browser_frame_cost.sh [RUNS [REPEATS]]   (after a release build and
#   tools/web.sh --build-only; PEEKSHOT_WEB_OUT=DIR measures another browser build folder)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-4}
repeats=${2:-3}
native=$root/build/release/peekshot
web=${PEEKSHOT_WEB_OUT:-$root/build/web}
[ -x "$native" ] || { echo "browser-frame-cost: no $native (build the release preset first)" >&2; exit 2; }
[ -f "$web/peekshot.wasm" ] || { echo "browser-frame-cost: no $web/peekshot.wasm (run tools/web.sh --build-only)" >&2; exit 2; }
(cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
tmp=$(mktemp -d)
source "$root/tests/web/serve_page.sh"
serve_page "$web" "$tmp/server.log" --isolated
trap 'kill $server 2>/dev/null || true; rm -rf "$tmp"' EXIT
costs() { grep -o 'frame cost:.*\|frame-cost: page.*' || true; }
headless() {
  rm -f "$tmp/prefs.db"*
  "$native" "$@" --headless --scene "Sablo 1" --autoplay --frames $((runs * 300)) --frame-time 0.0166667 \
    --prefs "$tmp/prefs.db" --frame-stats 2>&1 | costs
}
page() { node "$root/tests/web/frame_cost.mjs" "http://127.0.0.1:$port/index.html" --scene "Sablo 1" \
  --frame-time 0.0166667 --lines "$runs" --width 640 --height 360 "$@" | costs; }
for r in $(seq "$repeats"); do
  headless >"$tmp/native-$r.txt"
  page --nodraw --nosound --unpaced >"$tmp/browser-$r.txt"
  headless --paced >"$tmp/native-paced-$r.txt"
  page --nodraw --nosound >"$tmp/browser-paced-$r.txt"
done
page --nodraw >"$tmp/browser-sound.txt"
page >"$tmp/browser-drawn.txt"

# The mean (field 4), the median (field 13) or the typical frame (field 16) of a file's runs past the first.
after_first() {
  grep 'frame cost' "$1" | awk -v f="$2" '{ n++; if (n > 1) { s += $f; k++ } } END { if (k) printf "%.4f", s / k; else print "?" }'
}
# The lowest and highest of that figure over the repeats of a side: "LOW HIGH".
spread() {
  for r in $(seq "$repeats"); do after_first "$tmp/$1-$r.txt" "$2"; echo; done | sort -g |
    awk 'NR == 1 { lo = $1 } { hi = $1 } END { print lo, hi }'
}
ratio() { awk -v b="$1" -v n="$2" 'BEGIN { if (n > 0) printf "%.2f", b / n; else print "?" }'; }
for r in $(seq "$repeats"); do
  for side in native browser native-paced browser-paced; do
    echo "$side ($r of $repeats):"; sed 's/^/  /' "$tmp/$side-$r.txt"
  done
done
for side in browser-sound browser-drawn; do echo "$side:"; sed 's/^/  /' "$tmp/$side.txt"; done
compare() {  # NATIVE BROWSER FIELD WHAT
  local n_lo n_hi b_lo b_hi
  read -r n_lo n_hi < <(spread "$1" "$3"); read -r b_lo b_hi < <(spread "$2" "$3")
  echo "browser-frame-cost: $4, lowest (highest) of $repeats: native $n_lo ($n_hi) ms, browser $b_lo ($b_hi) ms:" \
    "$(ratio "$b_lo" "$n_lo")x"
}
compare native browser 4 "back to back, mean"
compare native browser 13 "back to back, median"
compare native browser 16 "back to back, typical"
compare native-paced browser-paced 4 "paced at 60 Hz, mean"
compare native-paced browser-paced 13 "paced at 60 Hz, median"
compare native-paced browser-paced 16 "paced at 60 Hz, typical"
echo "browser-frame-cost: browser paced, mean with sound $(after_first "$tmp/browser-sound.txt" 4) ms," \
  "with sound and drawing at 640x360 $(after_first "$tmp/browser-drawn.txt" 4) ms"
