#!/usr/bin/env bash
# Fails when the "Where the rules live" map of HACKING.md names something that is gone: a path that
# does not exist, a function that none of its row's files mentions any more, or a Suite.Case that no
# TEST, TEST_F or TEST_P under tests/ declares. Prints each stale entry with its line in HACKING.md.
set -euo pipefail
cd "$(dirname "$0")/.."

doc=HACKING.md
status=0
stale() {  # stale <line> <what>
    echo "check-docs: $doc:$1: $2" >&2
    status=1
}
ticked() { grep -oE '`[^`]+`' <<<"$1" | tr -d '`' || true; }

# Every test the suites declare, as Suite.Case.
declared=$(grep -rhoE '^\s*TEST(_F|_P)?\(\s*\w+\s*,\s*\w+' tests |
           sed -E 's/.*\(\s*(\w+)\s*,\s*(\w+)$/\1.\2/' | sort -u)

# The table rows of the section: "| feature | files and functions | tests |".
rows=$(awk '/^## Where the rules live/ { on = 1; next } /^## / { on = 0 }
            on && /^\|/ && !/^\|[-| ]+$/ && !/^\| Feature \|/ { print NR "\t" $0 }' "$doc")
[ -n "$rows" ] || { echo "check-docs: $doc has no \"Where the rules live\" table" >&2; exit 1; }

while IFS=$'\t' read -r line row; do
    IFS='|' read -r _ _ where tests _ <<<"$row"
    files=()
    while read -r path; do
        [ -n "$path" ] || continue
        if [ -e "$path" ]; then files+=("$path"); else stale "$line" "no file $path"; fi
    done < <(ticked "$where" | grep / || true)
    while read -r name; do
        [ -n "$name" ] || continue
        member=${name##*::} owner=${name%::*}
        found=0
        for file in "${files[@]}"; do
            if grep -qw -- "$member" "$file" && { [ "$owner" = "$name" ] || grep -qw -- "$owner" "$file"; }; then
                found=1
                break
            fi
        done
        [ $found -eq 1 ] || stale "$line" "$name is in none of: ${files[*]:-(no file)}"
    done < <(ticked "$where" | grep -v / || true)
    named=$(ticked "$tests")
    if [ -z "$named" ]; then
        grep -q 'no test' <<<"$tests" || stale "$line" "names no test (write \"no test\" if none covers it)"
    fi
    while read -r test; do
        [ -n "$test" ] || continue
        grep -qxF -- "$test" <<<"$declared" || stale "$line" "no test $test under tests/"
    done <<<"$named"
done <<<"$rows"

[ $status -eq 0 ] && echo "check-docs: ok ($(wc -l <<<"$rows") entries)"
exit $status
