#!/usr/bin/env bash
# The whole test suite: installs what is missing, builds, runs every test, then does it all again
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/install-deps.sh
scripts/check-layering.sh
scripts/check-docs.sh
scripts/check-format.sh
jobs=$(nproc 2>/dev/null || echo 2)
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy

echo "== plain build"
scripts/build.sh build
ctest --test-dir build --output-on-failure -j"$jobs"

echo "== sanitized build (address, undefined)"
# The build runs the sanitized asset generator too, so the same leak rules apply to it.
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
scripts/build.sh build-sanitize -DBEATSTAGE_SANITIZE=ON -DBEATSTAGE_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs"
