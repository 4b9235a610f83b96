#!/usr/bin/env bash
# Builds one libFuzzer target with clang (address and undefined-behaviour sanitizers) against the
# engine and the remote-configuration reader, and runs it for SECONDS (default 300).
# Usage: tests/fuzz/run_fuzz.sh TARGET [SECONDS]
#   TARGET: driver_line, config_merge, template, skeleton, tiled_map or remote_document
# Needs clang with its fuzzer runtime (Debian: apt-get install -y clang; WITH_BENCH_TOOLS=1
# scripts/install-deps.sh installs it). The objects, the growing corpus (corpus-TARGET/) and any
# finding (crash-*, in run-TARGET/) go to build-fuzz/; the seeds are tests/fuzz/corpus/TARGET/ (override with BUILD_DIR). Several targets may
# run at once: the shared objects are built under a lock. JOBS sets the build's parallelism (4).
set -euo pipefail

target="${1:?usage: run_fuzz.sh TARGET [SECONDS]}"
seconds="${2:-300}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${BUILD_DIR:-$root/build-fuzz}"
cxx="${CXX_FUZZ:-clang++}"
jobs="${JOBS:-4}"
source_file="$root/tests/fuzz/${target}_fuzz.cpp"
[[ -f "$source_file" ]] || { echo "no fuzz target '$target'" >&2; exit 2; }
launcher=()
command -v ccache >/dev/null && launcher=(ccache)

flags=(-std=c++20 -O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined
       -fno-sanitize-recover=undefined -I"$root" -isystem /usr/include/stb
       $(pkg-config --cflags sdl2 SDL2_ttf)
       -DBEATSTAGE_VERSION=\"fuzz\" -DBEATSTAGE_ASSETS_DIR=\"$root/assets\"
       -DBEATSTAGE_GENERATED_DIR=\"$build/generated\")
export CXX_FUZZ_FLAGS="${flags[*]}"

mkdir -p "$build/obj" "$build/corpus-$target" "$build/run-$target"
(
  flock 9
  # The engine without its window backend, and the remote document reader.
  mapfile -t sources < <(cd "$root" && find engine -name '*.cpp' ! -path 'engine/backend/sdl/*' | sort;
                         echo sdk/remoteconfig/RemoteDocument.cpp; echo sdk/remoteconfig/RemoteValue.cpp)
  printf '%s\n' "${sources[@]}" | xargs -P "$jobs" -I{} sh -c '
    obj="$2/obj/$(echo "$3" | tr / _).o"
    '"${launcher[*]}"' '"$cxx"' $CXX_FUZZ_FLAGS -c "$1/$3" -o "$obj"' _ "$root" "$build" {}
  rm -f "$build/libfuzzbase.a"
  ar rcs "$build/libfuzzbase.a" "$build"/obj/*.o
) 9>"$build/.lock"

"$cxx" "${flags[@]}" -fsanitize=fuzzer "$source_file" "$build/libfuzzbase.a" \
  $(pkg-config --libs sdl2 SDL2_ttf) -lsqlite3 -lpthread -o "$build/${target}_fuzz"

cd "$build/run-$target"
"$build/${target}_fuzz" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 -timeout=10 \
  "$build/corpus-$target" "$root/tests/fuzz/corpus/$target"
