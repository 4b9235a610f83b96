#!/usr/bin/env bash
# A headless demo session through the automation driver: opens the first theme, switches
# auto-play on and lets the stage play for 60 s, recording the song as a WAV and taking
# screenshots, into out/demo/. Extra arguments go to the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/out/demo"
seconds=${DEMO_SECONDS:-60}
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

coproc GAME { exec "${BEATSTAGE_BUILD:-$root/build}/beatstage" --headless --driver --verbose --data-dir "$data" "$@" 2>"$out/game.log"; }
export ANSWERS_LOG="$out/answers.jsonl"
: >"$ANSWERS_LOG"

# shellcheck source=scripts/demo-steps.sh
source "$root/scripts/demo-steps.sh"
open_first_theme_on_autoplay
driver_send "{\"cmd\":\"screenshot\",\"file\":\"$out/shot-0.png\"}"
driver_send "{\"cmd\":\"record\",\"action\":\"start\",\"file\":\"$out/song.wav\"}"
shots=4
for ((i = 1; i <= shots; i++)); do
  driver_send "{\"cmd\":\"advance\",\"seconds\":$((seconds / shots))}"
  driver_send "{\"cmd\":\"screenshot\",\"file\":\"$out/shot-$i.png\"}"
done
driver_send '{"cmd":"record","action":"stop"}'
driver_send '{"cmd":"state"}'
driver_send '{"cmd":"quit"}'
wait "$GAME_PID" || true
echo "demo: $seconds s of the first theme on auto-play; wrote $out/song.wav and $out/shot-0.png .. shot-$shots.png" >&2
