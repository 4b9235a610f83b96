#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the prefix elsewhere and checks that the moved
# game is a complete desktop program: no path of the build machine in the binary, no review sheet in
# the package, a valid desktop entry, icons and AppStream metainfo, and the moved binary reaching the
# home screen and playing a theme through the automation driver, from its own package only.
# Usage: moved_prefix_test.sh BUILD_DIR SOURCE_DIR APP_ID
set -euo pipefail
build=$1 source=$2 app_id=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "moved prefix: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/staged" >/dev/null
mv "$work/staged" "$work/moved"
prefix=$work/moved
share=$prefix/share

# What ships.
[ -x "$prefix/bin/beatstage" ] || fail "no bin/beatstage"
[ -f "$share/beatstage/config/default.json" ] || fail "no packaged configuration"
for tree in "$source" "$build"; do
  [ "${BEATSTAGE_SANITIZED_BUILD:-0}" = 1 ] && break
  if grep -q -a -F "$(cd "$tree" && pwd)" "$prefix/bin/beatstage"; then fail "the binary holds the path $tree"; fi
done
review=$(find "$prefix" \( -ipath '*review*' -o -iname 'contact_sheet*' \) -print -quit)
[ -z "$review" ] || fail "review files installed: $review"
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'; }
for size in 48 128 256; do
  icon=$share/icons/hicolor/${size}x${size}/apps/$app_id.png
  [ -f "$icon" ] || fail "no $size px icon"
  [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "$icon is $(png_size "$icon")"
done
grep -q '<svg' "$share/icons/hicolor/scalable/apps/$app_id.svg" || fail "no scalable icon"
desktop-file-validate "$share/applications/$app_id.desktop" || fail "desktop entry does not validate"
appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml" >/dev/null ||
  fail "metainfo does not validate: $(appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml")"

# --help is an answer, not an error.
help=$("$prefix/bin/beatstage" --help) || fail "--help is an error"
grep -q -- '--assets DIR' <<<"$help" || fail "--help does not print the usage: $help"

# The moved game, started away from both trees, with no other package it could fall back on.
cd "$work"
export XDG_DATA_DIRS=$work/no-data-dirs
unset BEATSTAGE_ASSETS
coproc GAME { exec "$prefix/bin/beatstage" --headless --driver --data-dir "$work/data" 2>"$work/stderr.txt"; }
# shellcheck source=scripts/demo-steps.sh
source "$source/scripts/demo-steps.sh"
open_first_theme_on_autoplay
driver_send "{\"cmd\":\"record\",\"action\":\"start\",\"file\":\"$work/song.wav\"}"
driver_send '{"cmd":"advance","seconds":3}'
driver_send '{"cmd":"record","action":"stop"}'
driver_send '{"cmd":"state"}'
state=$last_answer
driver_send '{"cmd":"quit"}'
wait "$GAME_PID" || true

case "$state" in *'"panels":["UIGameplay"'*) ;; *) fail "not on the stage: $state" ;; esac
grep -q -E '"clip":"Beats/Gym/[^"]*","group":"[^"]*","name":"[^"]*","playing":true' <<<"$state" ||
  fail "no beat of the theme is playing: $state"
# The song is heard: some sample of the recording stands well above silence.
loudest=$(od -An -v -td2 -j44 "$work/song.wav" | awk '{ for (i = 1; i <= NF; i++) { v = $i < 0 ? -$i : $i; if (v > m) m = v } } END { print m + 0 }')
[ "$loudest" -gt 1000 ] || fail "the recorded song is silent (peak $loudest)"
# Concise by default: the chatter is in the data folder's log file, not on standard error.
grep -q 'GAME: created GameMgr\|GAME: created AudioMgr' "$work/data/beatstage.log" || fail "no full log in the data folder"
if grep -q 'GAME: created' "$work/stderr.txt"; then fail "standard error carries the chatter"; fi
echo "moved prefix: installed, moved, validated and played (peak $loudest)"
