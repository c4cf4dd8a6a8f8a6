#!/bin/sh
# levelcheck --run end to end: the test level of our own stays unsolved on its own and is
# completed by its recorded solution; a run needs a positive time.
# Usage: levelcheck_run_test.sh LEVELCHECK DATA_FOLDER
set -u
tool=$1
data=$2
failed=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAILED: $1"
    failed=$((failed + 1))
}

"$tool" "$data/boxknock.xml" --run 6 >"$work/alone.out" 2>&1 || fail "a run without a recording failed"
grep -q '^completed no$' "$work/alone.out" || fail "the level completed without a drawing"
grep -q '^stars 0/1$' "$work/alone.out" || fail "no star count"
grep -q '^frame cost: mean .* us, max .* us, contacts [0-9]* (max [0-9]*), frames 353$' "$work/alone.out" ||
    fail "no frame cost line"

"$tool" "$data/boxknock.xml" --run 6 --replay "$data/boxknock.rec" >"$work/solved.out" 2>&1 ||
    fail "the replayed run failed"
grep -q '^completed yes at [0-9]* ms$' "$work/solved.out" || fail "the recorded solution does not complete the level"
grep -q '^body da_ball ' "$work/solved.out" || fail "the ball's place is not listed"
grep -q '^body removeable ' "$work/solved.out" || fail "the drawn box is not listed"

"$tool" "$data/boxknock.xml" --run 0 >/dev/null 2>&1
[ $? -eq 2 ] || fail "a run of no time is not a usage error"
"$tool" "$data/boxknock.xml" --replay "$data/boxknock.rec" >/dev/null 2>&1
[ $? -eq 2 ] || fail "a replay without a run is not a usage error"

[ $failed -eq 0 ] && echo "levelcheck --run: every case passed"
exit $failed
