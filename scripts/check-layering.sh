#!/usr/bin/env bash
# Fails when a file includes a layer above its own: engine/ never includes game/ or sdk/, sdk/ never
# includes game/; the same for their tests and the shared test helpers. SDL headers are included only
# by the SDL backend (engine/backend/sdl), and the game reaches the desktop services through their
# interfaces, never their sdk/*/Desktop* classes. Prints each wrong include as file:line.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
includes() {  # includes <pattern> <folder>...: the include lines of those folders matching pattern
    local pattern=$1
    shift
    grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]${pattern}" "$@" \
        --include='*.h' --include='*.hpp' --include='*.cpp' || true
}
report() {  # report <message> <hits>
    if [ -n "$2" ]; then
        echo "layering: $1:" >&2
        echo "$2" >&2
        status=1
    fi
}
check() {  # check <folder> <forbidden include prefix>...
    local folder=$1
    shift
    for prefix in "$@"; do
        report "$folder/ must not include $prefix/" "$(includes "${prefix}/" "$folder")"
    done
}
check engine game sdk
check sdk game
# The tests follow the same rules, so each layer's test binary links that layer and those below only.
check tests/engine game sdk
check tests/sdk game
check tests/support game sdk
report "SDL is included only under engine/backend/sdl/" \
    "$(includes "SDL" engine sdk game tools | grep -v '^engine/backend/sdl/')"
report "game/ must not include the desktop service classes of sdk/" \
    "$(includes "sdk/[a-z]+/Desktop" game)"
[ $status -eq 0 ] && echo "layering: ok"
exit $status
