#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from what the root .clang-format makes of it, naming
# the files. `scripts/check-format.sh --fix` formats them in place.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.hpp' '*.cc')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
report=$(mktemp)
trap 'rm -f "$report"' EXIT
if ! clang-format --dry-run -Werror "${files[@]}" 2>"$report"; then
  grep 'clang-format-violations' "$report" | cut -d: -f1 | sort -u | sed 's/^/format: differs: /' >&2
  echo "format: run scripts/check-format.sh --fix" >&2
  exit 1
fi
echo "format: ok (${#files[@]} files)"
