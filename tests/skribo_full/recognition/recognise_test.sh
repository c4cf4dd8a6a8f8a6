#!/bin/sh
# The recognise tool end to end: strokes drawn by awk, the answer checked against the shape
# drawn (type, centre and size in world units, 32 pixels a unit, pixel (399.872, 365) at 0).
# Usage: recognise_test.sh RECOGNISE
set -u
tool=$1
failed=0
passed=0

# check NAME OUTPUT EXPECTED_TYPE CX CY W H TOLERANCE ("-" skips a comparison)
check() {
    name=$1
    output=$2
    shift 2
    read -r type cx cy angle w h <<END
$output
END
    if awk -v t="$type" -v cx="$cx" -v cy="$cy" -v w="$w" -v h="$h" \
        -v et="$1" -v ex="$2" -v ey="$3" -v ew="$4" -v eh="$5" -v tol="$6" 'BEGIN {
            ok = (t == et)
            if (ok && ex != "-") ok = (cx - ex < tol && ex - cx < tol && cy - ey < tol && ey - cy < tol)
            if (ok && ew != "-") ok = (w - ew < tol && ew - w < tol && h - eh < tol && eh - h < tol)
            exit ok ? 0 : 1 }'; then
        passed=$((passed + 1))
    else
        echo "FAILED: $name: got '$output'"
        failed=$((failed + 1))
    fi
}

square='BEGIN { for (x = 100; x < 200; x += 2) print x, 100; for (y = 100; y < 200; y += 2) print 200, y;
                for (x = 200; x > 100; x -= 2) print x, 200; for (y = 200; y >= 100; y -= 2) print 100, y }'
circle='BEGIN { for (i = 0; i <= 120; i++) print 300 + 60 * cos(i * 6.2831853 / 120), 250 + 60 * sin(i * 6.2831853 / 120) }'
cut='BEGIN { for (x = 100; x < 170; x += 2) print x, 100; for (i = 0; i < 30; i += 2) print 170 + i, 100 + i;
             for (y = 130; y < 200; y += 2) print 200, y; for (x = 200; x > 100; x -= 2) print x, 200;
             for (y = 200; y >= 100; y -= 2) print 100, y }'

# A 100-pixel square centred on (150, 150): centre (-7.8085, -6.71875), sides 3.125.
check "square" "$(awk "$square" | "$tool" 2>/dev/null)" 0 -7.8085 -6.71875 3.125 3.125 0.05
# A circle of radius 60 about (300, 250): diameter 3.75 within a few pixels.
check "circle" "$(awk "$circle" | "$tool" 2>/dev/null)" 1 -3.121 -3.59375 3.75 3.75 0.2
check "square with a cut corner" "$(awk "$cut" | "$tool" 2>/dev/null)" 2 - - - - 0
check "one point" "$(printf '10 10\n' | "$tool" 2>/dev/null)" 3 - - - - 0

# The same square saved as a stroke file.
file=$(mktemp)
{
    echo '<MousePath><RectMin x="100" y="100"/><RectMax x="200" y="200"/>'
    echo '<PLeft x="100" y="100"/><PRight x="200" y="100"/><PTop x="100" y="100"/><PBottom x="200" y="200"/>'
    echo '<PathPoints><PData>100,100;200,100;200,200;100,200;100,100;</PData></PathPoints>'
    echo '<SimplifiedPathPoints><PData>100,100;200,100;200,200;100,200;100,100;</PData></SimplifiedPathPoints>'
    echo '</MousePath>'
} > "$file"
check "square file" "$("$tool" --path "$file" 2>/dev/null)" 0 -7.8085 -6.71875 3.125 3.125 0.05
echo '<MousePath/>' > "$file"
if "$tool" --path "$file" 2>/dev/null; then
    echo "FAILED: an empty stroke file was accepted"
    failed=$((failed + 1))
else
    passed=$((passed + 1))
fi
rm -f "$file"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
