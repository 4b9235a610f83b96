#!/usr/bin/env bash
# Fails when a file includes a layer above its own: engine/ never includes game/ or sdk/, sdk/ never
# includes game/; the same for their tests and the shared test helpers. Prints each wrong-way include
# as file:line.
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
# The tests follow the same rules, so each layer's test binary links that layer and those below only.
check tests/engine game sdk
check tests/sdk game
check tests/support game sdk
[ $status -eq 0 ] && echo "layering: ok"
exit $status
