#!/usr/bin/env bash
# Fails when a file includes a layer above its own: engine/ never includes game/ or sdk/, sdk/ never
# includes game/. Prints each wrong-way include as file:line.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
check() {  # check <folder> <forbidden include prefix>...
    local folder=$1
    shift
    for prefix in "$@"; do
        if hits=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]${prefix}/" "$folder" \
                  --include='*.h' --include='*.hpp' --include='*.cpp'); then
            echo "layering: $folder/ must not include $prefix/:" >&2
            echo "$hits" >&2
            status=1
        fi
    done
}
check engine game sdk
check sdk game
[ $status -eq 0 ] && echo "layering: ok"
exit $status
