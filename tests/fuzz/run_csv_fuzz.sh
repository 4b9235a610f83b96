#!/usr/bin/env bash
# Builds the CSV reader's libFuzzer target with clang (address and undefined-behaviour sanitizers)
# and runs it for SECONDS (default 300). Usage: tests/fuzz/run_csv_fuzz.sh [SECONDS]
# Needs clang with its fuzzer runtime (Debian: apt-get install -y clang).
# The build and the growing corpus go to build-fuzz/ (override with BUILD_DIR); findings land there
# as crash-* files.
set -euo pipefail

seconds="${1:-300}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${BUILD_DIR:-$root/build-fuzz}"
cxx="${CXX_FUZZ:-clang++}"
mkdir -p "$build/corpus"

sources=(
  "$root/tests/fuzz/csv_fuzz.cpp"
  "$root/game/data/CSVSerializer.cpp"
  "$root/game/data/CsvCellConvert.cpp"
  "$root/game/data/CsvCellError.cpp"
  "$root/game/data/DataBeat.cpp"
  "$root/game/data/DataMode.cpp"
  "$root/game/data/DataMiniGameAudition.cpp"
  "$root/game/data/DataLevelAudition.cpp"
  "$root/game/data/DataBackground.cpp"
  "$root/game/data/DataLevelSnake.cpp"
  "$root/engine/core/ContentError.cpp"
  "$root/engine/core/Log.cpp"
)

"$cxx" -std=c++20 -O1 -g -Wall -Wextra -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" "${sources[@]}" -o "$build/csv_fuzz"

cd "$build"
./csv_fuzz -max_total_time="$seconds" -dict="$root/tests/fuzz/csv.dict" -max_len=4096 \
  -print_final_stats=1 corpus "$root/tests/fuzz/seeds"
