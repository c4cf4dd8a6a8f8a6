#!/bin/sh
# levelcheck over the game's levels; a level it fails on fails the test by name.
#   levelcheck_all_test.sh read LEVELCHECK LEVEL_FOLDER
#       reads every level file of the folder without an error;
#   levelcheck_all_test.sh solve LEVELCHECK LEVEL_LIST
#       completes every listed level headless from its shipped solution (the playback
#       recording data/solutions/<level name>.xml), as an author checks one without a window.
set -u
mode=$1
tool=$2
failed=0
count=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# read LEVEL: levelcheck reads the file without an error.
read_level() {
    if ! "$tool" "$1" > "$work/out" 2>&1; then
        echo "FAILED: levelcheck cannot read $(basename "$1")"
        failed=$((failed + 1))
    elif grep -q '\[ERROR\]' "$work/out"; then
        echo "FAILED: $(basename "$1") reads with errors:"
        grep '\[ERROR\]' "$work/out"
        failed=$((failed + 1))
    fi
}

# solve LEVEL: its solution, replayed for 20 s of game time (the slowest takes 10 s),
# completes it cleanly.
solve_level() {
    name=$(basename "$1" .xml)
    if ! (cd "$work" && "$tool" "$1" --run 20 --replay "data/solutions/$name.xml" > out 2>&1); then
        echo "FAILED: levelcheck cannot replay data/solutions/$name.xml:"
        tail -n 5 "$work/out"
        failed=$((failed + 1))
    elif ! grep -q '^completed yes' "$work/out" || grep -q '\[ERROR\]\|\[WARNING\]' "$work/out"; then
        echo "FAILED: $name is not completed cleanly by its solution:"
        grep -E '^(stars|completed)|\[(ERROR|WARNING)\]' "$work/out"
        failed=$((failed + 1))
    fi
}

if [ "$mode" = read ]; then
    levels=$(ls "$3"/*.xml)
else
    levels=$(grep -o 'filename="data/levels/[^"]*"' "$3" | sed 's/^filename="//; s/"$//')
fi
for level in $levels; do
    count=$((count + 1))
    "${mode}_level" "$level"
done
[ "$count" -ge 24 ] || { echo "FAILED: only $count levels"; failed=$((failed + 1)); }
[ $failed -eq 0 ] && echo "levelcheck: $mode, all $count levels"
exit $failed
