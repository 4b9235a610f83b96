#!/usr/bin/env bash
# Memory over a long auto-play session: opens the first theme headless, switches auto-play on and
# prints the resident set size every 30 s of play for 10 minutes (MINUTES to change it). The figures
# that matter are the peak (the most the process ever held, VmHWM) and the growth after the first
# minute, which should stay near zero.
# Usage: bench/autoplay_memory.sh [build dir]   (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
minutes=${MINUTES:-10}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

coproc GAME { exec "$build/beatstage" --headless --driver --data-dir "$data" --seed 7 2>/dev/null; }
pid=$GAME_PID

rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$pid/status"; }
peak_kib() { awk '/^VmHWM:/ {print $2}' "/proc/$pid/status"; }

# shellcheck source=/dev/null
source "$root/scripts/demo-steps.sh"
open_first_theme_on_autoplay

printf '%8s %10s\n' "seconds" "rss_kib"
first_minute=""
for ((s = 30; s <= minutes * 60; s += 30)); do
  driver_send '{"cmd":"advance","seconds":30}'
  rss=$(rss_kib)
  printf '%8d %10d\n' "$s" "$rss"
  if [ "$s" -eq 60 ]; then first_minute=$rss; fi
done
last=$(rss_kib)
echo "growth after the first minute: $((last - first_minute)) KiB"
peak=$(peak_kib)
echo "peak resident: $peak KiB ($((peak / 1024)) MiB)"
driver_send '{"cmd":"state"}'
echo "$last_answer" | python3 -c '
import json, sys
s = json.load(sys.stdin)
filled = sum(not slot["isEmpty"] for slot in s["stage"]["slots"])
shown = sum(a["event"] == "shown" for a in s["ads"])
print("at the end: game time %.0f s, auto-play %s, %d singers, %d ads shown"
      % (s["time"], s["vars"]["isAutoPlayRandom"], filled, shown))'

driver_send '{"cmd":"quit"}' optional || true
