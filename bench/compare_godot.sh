#!/usr/bin/env bash
# Runs our engine frame benchmark (plain mode, 20,000 frames) and the same workload in Godot 3
# back to back, and prints both per-frame costs and the ratio godot/engine. Absolute times drift on
# a shared machine, so the two always run in the same go.
#
#   bench/compare_godot.sh [rounds]      rounds: how many back-to-back pairs to run (default 1)
#   BUILD_DIR=...                        the Release build to use (default <repo>/build-bench)
#   GODOT_ANCHOR_DIR=...                 the Godot project (default <repo>/../shared/anchors/godot-engine-frame)
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$repo/build-bench}"
rounds="${1:-1}"
if ! [[ "$rounds" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 [rounds]" >&2
    exit 2
fi

if ! command -v godot3-server >/dev/null 2>&1; then
    echo "godot3-server is not installed; install it with: WITH_BENCH_TOOLS=1 scripts/install-deps.sh" >&2
    exit 1
fi

anchor_dir="${GODOT_ANCHOR_DIR:-$repo/../shared/anchors/godot-engine-frame}"
if [[ ! -f "$anchor_dir/project.godot" ]]; then
    echo "the Godot anchor project was not found at $anchor_dir; set GODOT_ANCHOR_DIR to its folder" >&2
    exit 1
fi
anchor="$(cd "$anchor_dir" && pwd)"

# Configure once; afterwards the build only redoes what changed.
if [[ ! -f "$build/CMakeCache.txt" ]]; then
    cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBEATSTAGE_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target bench_engine_frame -j"$(nproc)" >/dev/null
engine_bin="$build/bench/bench_engine_frame"

# Prints the us_per_frame value of a line "... us_per_frame=N ...".
us_per_frame() { sed -n 's/.*us_per_frame=\([0-9.]*\).*/\1/p' | head -n 1; }

echo "cores: $(nproc)"
status=0
for ((r = 1; r <= rounds; ++r)); do
    engine_line="$("$engine_bin" --plain | grep '^engine frames=')" || true
    godot_line="$(godot3-server --path "$anchor" --fixed-fps 144 --disable-render-loop 2>/dev/null | grep '^godot frames=')" || true
    engine_us="$(us_per_frame <<<"$engine_line")"
    godot_us="$(us_per_frame <<<"$godot_line")"
    echo "$engine_line"
    echo "$godot_line"
    if [[ -z "$engine_us" || -z "$godot_us" ]]; then
        echo "round $r: could not read both us_per_frame figures" >&2
        status=1
        continue
    fi
    awk -v e="$engine_us" -v g="$godot_us" -v r="$r" \
        'BEGIN { printf "round %d: engine %.2f us/frame, godot %.2f us/frame, godot/engine = %.1fx\n", r, e, g, (e > 0 ? g / e : 0) }'
done
exit $status
