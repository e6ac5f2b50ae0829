# Serves a built page folder on a free port of 127.0.0.1 for the browser scripts (sourced, not run):
#   serve_page DIR LOG [--isolated]
# sets $port and $server (the server's process, for the caller's exit trap) and returns once the page answers.
# --isolated serves it cross-origin isolated (bench/support/isolated_server.py), for a 5 us clock in the page.
serve_page() {
  local dir=$1 log=$2 root
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  if [ "${3:-}" = --isolated ]; then
    python3 "$root/bench/support/isolated_server.py" "$port" "$dir" >"$log" 2>&1 &
  else
    python3 -m http.server "$port" --bind 127.0.0.1 --directory "$dir" >"$log" 2>&1 &
  fi
  server=$!
  for _ in $(seq 50); do
    python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null && return 0
    sleep 0.1
  done
}
