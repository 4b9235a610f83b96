#!/usr/bin/env bash
# Runs the game: installs what is missing, builds (generating the assets), and opens the window.
# Without a display it says so and plays a headless demo session instead, which writes a WAV of the
# song and screenshots to out/demo/. Extra arguments go to the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/install-deps.sh
scripts/build.sh build
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/beatstage "$@"
fi
echo "run: no display found; playing a headless demo session (see out/demo/)" >&2
exec scripts/demo.sh "$@"
