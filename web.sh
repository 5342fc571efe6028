#!/usr/bin/env bash
# Installs what is missing, builds the game as a web page (build/web) and serves it on
# 127.0.0.1; open the address it prints in a browser. Ctrl-C stops the server.
# Arguments go to the server: --port N (default 8765; 0 takes any free port).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup web
cmake --preset web >/dev/null
cmake --build --preset web
echo "web: serving build/web; open this address in a browser (Ctrl-C stops it):"
exec python3 hosts/web/serve.py "$@" build/web
