#!/bin/sh
# The levelcheck tool end to end: every shipped level reads (each with its version line and
# its objects) and writes back as the current version; broken input fails with a message, and
# what was read only in part is never written over its own file.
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

# What was read only in part is not written over the file it came from: a level cut short (the
# game loads what could be read) and a file whose root is no level (the game reads an empty one).
# Saved elsewhere, the part read is written.
printf '<Level version="1.7.0"><World><Bodies><Body><Position x="1" y="2"/>' >"$work/cut.xml"
printf '<Options><Sound>0</Sound></Options>\n' >"$work/options.xml"
for name in cut options; do
    cp "$work/$name.xml" "$work/$name.kept"
    "$tool" "$work/$name.xml" --save "$work/./$name.xml" >"$work/$name.out" 2>&1
    [ $? -eq 1 ] || fail "$name: saving what was read in part over its file does not fail"
    cmp -s "$work/$name.xml" "$work/$name.kept" || fail "$name: written over with what was read of it"
    grep -q "levelcheck: only part of '.*$name.xml' was read as a level; it is not written over" "$work/$name.out" ||
        fail "$name: no line says why it is not written"
    "$tool" "$work/$name.xml" --save "$work/$name.part.xml" >/dev/null 2>&1 || fail "$name: not saved elsewhere"
    grep -q '<Level version="1.7.0" >' "$work/$name.part.xml" || fail "$name: no level saved elsewhere"
done

"$tool" "$work/none.xml" >"$work/none.out" 2>&1
[ $? -eq 1 ] || fail "a missing file does not fail"
"$tool" >/dev/null 2>&1
[ $? -eq 2 ] || fail "no arguments is not a usage error"

[ $failed -eq 0 ] && echo "levelcheck: every case passed"
exit $failed
