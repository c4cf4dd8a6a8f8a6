#!/bin/sh
# The levelcheck tool end to end: every shipped level reads (each with its version line and
# its objects) and writes back as the current version; broken input fails with a message.
# Usage: levelcheck_test.sh LEVELCHECK LEVEL_FOLDER
set -u
tool=$1
levels=$2
failed=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAILED: $1"
    failed=$((failed + 1))
}

for file in "$levels"/level_*.xml; do
    name=$(basename "$file" .xml)
    "$tool" "$file" --save "$work/$name.xml" >"$work/$name.out" 2>"$work/$name.err"
    status=$?
    [ $status -eq 0 ] || { fail "$name: exit status $status: $(cat "$work/$name.out")"; continue; }
    grep -q '^version ' "$work/$name.out" || fail "$name: no version line"
    grep -q '^star 0: position' "$work/$name.out" || fail "$name: no star"
    grep -q '^log:$' "$work/$name.out" || fail "$name: no log"
    head -1 "$work/$name.xml" | grep -q '<Level version="1.7.0" >' || fail "$name: not saved as 1.7.0"
    # The saved level reads again and saves the same text.
    "$tool" "$work/$name.xml" --save "$work/$name.again.xml" >/dev/null 2>&1 || fail "$name: saved file unread"
    cmp -s "$work/$name.xml" "$work/$name.again.xml" || fail "$name: a second save differs"
done

grep -q '^rope 0: tag "da_rope_1" points 11' "$work/level_03_rope.out" || fail "the rope is not listed"
grep -q '^force object 0: position (-9, 2) direction (2, 0)' "$work/level_02_rocket.out" ||
    fail "the rocket is not listed"
grep -q '^event 1: ' "$work/level_01_shapes.out" || fail "the events are not listed"

# An old body keeps its picture's turn through a save.
printf '%s' '<Level version="1.2.1"><World><Body shape="0"><Position x="10" y="10"/><Rotation>0.5</Rotation>' \
    '<Radius x="4" y="2"/><Gfx type="drawing_collection"><InitialRotation>0.5</InitialRotation>' \
    '<DrawingData><DrawData><Points><DrawData>100,100;200,100;200,150;100,150;100,100;</DrawData>' \
    '</Points></DrawData></DrawingData></Gfx></Body></World></Level>' >"$work/turned.xml"
"$tool" "$work/turned.xml" --save "$work/turned.saved.xml" >"$work/turned.out" 2>&1 ||
    fail "the turned old body: $(cat "$work/turned.out")"
tr -d ' \n' <"$work/turned.saved.xml" | grep -q '<InitialRotation>0.5</InitialRotation>' ||
    fail "an old body's InitialRotation is not written back"

printf '<Level><World><Bodies><Body><Shapes><Shape shape_type="2"/></Shapes></Body></Bodies></World>' >"$work/broken.xml"
"$tool" "$work/broken.xml" >"$work/broken.out" 2>&1
[ $? -eq 0 ] || fail "a broken level stops the tool"
grep -q 'polygon skipped' "$work/broken.out" || fail "a broken polygon is not logged"

"$tool" "$work/none.xml" >"$work/none.out" 2>&1
[ $? -eq 1 ] || fail "a missing file does not fail"
"$tool" >/dev/null 2>&1
[ $? -eq 2 ] || fail "no arguments is not a usage error"

[ $failed -eq 0 ] && echo "levelcheck: every case passed"
exit $failed
