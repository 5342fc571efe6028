#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in a desktop window.
# Extra arguments go to the game (e.g. --assets DIR).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup play
cmake --preset default >/dev/null
cmake --build --preset default --target velmora
game=build/default/hosts/desktop/velmora
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play: no display found; starting the game on a virtual screen (xvfb-run)"
  exec xvfb-run -a -s "-screen 0 1024x1400x24" "$game" "$@"
fi
exec "$game" "$@"
