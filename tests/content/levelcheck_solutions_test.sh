#!/bin/sh
# levelcheck completes every listed level headless from its shipped solution (the playback
# recording data/solutions/<level name>.xml), as an author checks one without a window.
# Usage: levelcheck_solutions_test.sh LEVELCHECK LEVEL_LIST
set -u
tool=$1
list=$2
failed=0
count=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
for level in $(grep -o 'filename="data/levels/[^"]*"' "$list" | sed 's/^filename="//; s/"$//'); do
    count=$((count + 1))
    name=$(basename "$level" .xml)
    if ! "$tool" "$level" --run 60 --replay "data/solutions/$name.xml" > out 2>&1; then
        echo "FAILED: levelcheck cannot replay data/solutions/$name.xml:"
        tail -n 5 out
        failed=$((failed + 1))
    elif ! grep -q '^completed yes' out || grep -q '\[ERROR\]\|\[WARNING\]' out; then
        echo "FAILED: $name is not completed cleanly by its solution:"
        grep -E '^(stars|completed)|\[(ERROR|WARNING)\]' out
        failed=$((failed + 1))
    fi
done
[ "$count" -ge 24 ] || { echo "FAILED: only $count levels listed"; failed=$((failed + 1)); }
[ $failed -eq 0 ] && echo "levelcheck completed all $count levels from their solutions"
exit $failed
