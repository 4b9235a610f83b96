#!/usr/bin/env bash
# A headless demo session through the automation driver: plays for a while, records the mix as a
# WAV and takes screenshots, into out/demo/. Extra arguments go to the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/out/demo"
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
{
  echo "{\"cmd\":\"record\",\"action\":\"start\",\"file\":\"$out/song.wav\"}"
  for i in 1 2 3 4; do
    echo '{"cmd":"advance","seconds":2}'
    echo "{\"cmd\":\"screenshot\",\"file\":\"$out/shot-$i.png\"}"
  done
  echo '{"cmd":"record","action":"stop"}'
  echo '{"cmd":"state"}'
  echo '{"cmd":"quit"}'
} | "$root/build/beatstage" --headless --driver --data-dir "$data" "$@" > "$out/answers.jsonl"
if grep -q '"ok":false' "$out/answers.jsonl"; then
  echo "demo: some commands failed, see $out/answers.jsonl" >&2
  exit 1
fi
echo "demo: wrote $out/song.wav and $out/shot-1.png .. shot-4.png" >&2
