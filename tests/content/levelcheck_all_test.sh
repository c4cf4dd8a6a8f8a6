#!/bin/sh
# levelcheck reads every level file of the game's data; one that it cannot read fails by name.
# Usage: levelcheck_all_test.sh LEVELCHECK LEVEL_FOLDER
set -u
tool=$1
folder=$2
failed=0
count=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for level in "$folder"/*.xml; do
    count=$((count + 1))
    if ! "$tool" "$level" >"$work/out" 2>&1; then
        echo "FAILED: levelcheck cannot read $(basename "$level")"
        failed=$((failed + 1))
    elif grep -q '\[ERROR\]' "$work/out"; then
        echo "FAILED: $(basename "$level") reads with errors:"
        grep '\[ERROR\]' "$work/out"
        failed=$((failed + 1))
    fi
done
[ "$count" -ge 24 ] || { echo "FAILED: only $count levels"; failed=$((failed + 1)); }
[ $failed -eq 0 ] && echo "levelcheck read all $count levels"
exit $failed
