#!/bin/sh
# The drawing2png tool end to end: a group, a single stroke and a level's background are
# painted into PNG files of the picture's size; broken input fails with a message, no crash.
# Usage: drawing2png_test.sh DRAWING2PNG TEST_DATA_FOLDER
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

# png_size FILE: "width height" from the PNG header, or nothing when it is not a PNG.
png_size() {
    [ "$(od -An -c -j1 -N3 "$1" 2>/dev/null | tr -d ' ')" = "PNG" ] || return
    od -An -tu1 -j16 -N8 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'
}

# expect_picture NAME INPUT "x y w h"
expect_picture() {
    out="$work/$1.png"
    placed=$("$tool" "$2" "$out" 2>"$work/$1.log")
    status=$?
    [ $status -eq 0 ] || { fail "$1: exit status $status: $(cat "$work/$1.log")"; return; }
    [ "$placed" = "$3" ] || fail "$1: placed at '$placed', expected '$3'"
    size=$(png_size "$out")
    [ "$size" = "$(echo "$3" | awk '{ print $3, $4 }')" ] || fail "$1: PNG size '$size'"
}

# expect_failure NAME INPUT STATUS MESSAGE
expect_failure() {
    "$tool" "$2" "$work/$1.png" >/dev/null 2>"$work/$1.log"
    status=$?
    [ $status -eq "$3" ] || fail "$1: exit status $status, expected $3"
    grep -q "$4" "$work/$1.log" || fail "$1: no message '$4' in: $(cat "$work/$1.log")"
}

expect_picture group "$data/drawing/house.xml" "82 75 234 210"

cat >"$work/stroke.xml" <<'END'
<Stroke version="1.3.1"><Points><DrawData>128,64;256,128;</DrawData></Points></Stroke>
END
expect_picture stroke "$work/stroke.xml" "94 35 109 50"

cat >"$work/level.xml" <<'END'
<Level version="1.7.0"><Events/><Background><BackgroundDrawingData><MoveBy x="0" y="0"/>
<DrawData version="1.3.1"><Points><DrawData>0,0;1024,768;</DrawData></Points></DrawData>
</BackgroundDrawingData><BackgroundFile></BackgroundFile></Background></Level>
END
expect_picture level "$work/level.xml" "-5 -5 809 490"

printf '' >"$work/empty.xml"
expect_failure "empty file" "$work/empty.xml" 1 "holds no XML element"
expect_failure "missing file" "$work/missing.xml" 1 "holds no XML element"
cat >"$work/huge.xml" <<'END'
<Stroke version="1.3.1"><Points><DrawData>1,1;1e30,5;</DrawData></Points></Stroke>
END
expect_failure "point out of range" "$work/huge.xml" 1 "left out"
echo '<Level version="1.7.0"><Background/></Level>' >"$work/bare.xml"
expect_failure "level without background drawing" "$work/bare.xml" 1 "no background drawing"
"$tool" "$data/drawing/house.xml" "$work/no/such/folder/out.png" >/dev/null 2>"$work/unwritable.log"
[ $? -eq 1 ] && grep -q "could not write" "$work/unwritable.log" || fail "unwritable output"
"$tool" >/dev/null 2>&1
[ $? -eq 2 ] || fail "usage"

[ $failed -eq 0 ] && echo "drawing2png: all cases passed"
exit $failed
