#!/usr/bin/env python3
"""Serves a folder on 127.0.0.1 with the headers that make a page cross-origin isolated (COOP and COEP), as the
browser frame benchmark needs: Chromium coarsens performance.now() to 100 us on other pages, more than a game
frame's whole cost natively, and to 5 us on isolated ones.
  python3 bench/support/isolated_server.py PORT DIRECTORY"""
import functools
import http.server
import sys


class IsolatedHandler(http.server.SimpleHTTPRequestHandler):
    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, *args):
        pass


def main():
    if len(sys.argv) != 3 or not sys.argv[1].isdigit():
        print("usage: isolated_server.py PORT DIRECTORY", file=sys.stderr)
        return 2
    handler = functools.partial(IsolatedHandler, directory=sys.argv[2])
    with http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])), handler) as server:
        server.serve_forever()
    return 0


if __name__ == "__main__":
    sys.exit(main())
