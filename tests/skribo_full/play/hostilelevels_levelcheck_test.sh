#!/bin/sh
# Hostile levels through levelcheck --run, as the game would meet them from a shared file: the
# application's statements from a start, timed or collision script are refused with their
# warning; a timer bomb stops within its second; files a script names outside the program
# folder are refused; brush names outside the program folder give
# way to the default brush and are not written back; a level of far strokes is refused before
# it takes the memory it asks for.
# Usage: hostilelevels_levelcheck_test.sh LEVELCHECK
set -u
tool=$1
failed=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAILED: $1"
    failed=$((failed + 1))
}

# level START_SCRIPT COLLISION_SCRIPT [BRUSH]: a floor whose collisions run the second script,
# a box a player could have drawn falling onto it, and the start script.
level() {
    brush=${3:-data/gfx/skribo_brush.xml}
    printf '<Level version="1.7.0"><Events><OnEvent event="event_startup"><ExecuteScript>%s</ExecuteScript></OnEvent></Events><World><Bodies>' "$1"
    printf '<Body><Position x="16" y="22.4"/><Shapes><Shape shape_type="2"><Density>0</Density><Vertices><Vertex x="-16" y="-0.8"/><Vertex x="16" y="-0.8"/><Vertex x="16" y="0.8"/><Vertex x="-16" y="0.8"/></Vertices></Shape></Shapes>'
    printf '<Gfx><GameSpecificData>floor</GameSpecificData><CollisionListener type="scripted"><OnCollision limit_type="0"><ExecuteScript>%s</ExecuteScript></OnCollision></CollisionListener></Gfx></Body>' "$2"
    printf '<Body><Position x="16" y="20"/><Shapes><Shape shape_type="2"><Density>1</Density><Vertices><Vertex x="-0.8" y="-0.8"/><Vertex x="0.8" y="-0.8"/><Vertex x="0.8" y="0.8"/><Vertex x="-0.8" y="0.8"/></Vertices></Shape></Shapes>'
    printf '<Gfx type="drawing_collection"><GameSpecificData>removeable</GameSpecificData><DrawingData><DrawData version="1.3.1"><BrushFile>%s</BrushFile><Points><DrawData>400,400;420,400;420,420;400,400;</DrawData></Points></DrawData></DrawingData></Gfx></Body>' "$brush"
    printf '</Bodies></World></Level>\n'
}

# The application's statements, each from the three kinds of script.
for statement in 'Game::CheatAllStars()' 'Game::DevUpdateLevelMap()' 'Game::DevCreateThumbnails()' \
    'Game::SaveLevel()' 'Game::ApplyGameOptions()' 'Game::OpenPopUp( popup_login )' \
    'Game::debug_runAutomatedTests = 1' 'Game::StartSubTask( Menu )'; do
    name=$(printf '%s' "$statement" | sed 's/^Game::\([A-Za-z_]*\).*/\1/')
    level "$statement" 'Not( 0 )' > "$work/start.xml"
    level "SetTimeout( \"$statement\", 100 )" 'Not( 0 )' > "$work/timed.xml"
    level 'Not( 0 )' "$statement" > "$work/collision.xml"
    for carrier in start timed collision; do
        "$tool" "$work/$carrier.xml" --run 1 > "$work/out" 2>&1 || fail "$carrier: $statement: the run failed"
        grep -q "^\[WARNING\] level script: '$name' is not allowed in level scripts; refused: " "$work/out" ||
            fail "$carrier: $statement is not refused"
        grep -q '^completed no$' "$work/out" || fail "$carrier: $statement: no run report"
    done
done

# A timer bomb: every timed script queues two copies of itself.
level 'bomb = "SetTimeout( bomb, 1 ); SetTimeout( bomb, 1 )"; SetTimeout( bomb, 1 )' 'Not( 0 )' > "$work/bomb.xml"
"$tool" "$work/bomb.xml" --run 1 > "$work/out" 2>&1 || fail "the timer bomb's run failed"
[ "$(grep -c "the level's timed scripts are stopped" "$work/out")" -ge 1 ] || fail "the timer bomb goes on"

# Files a level's scripts name outside the program folder: refused from a start and a collision
# script, the absolute one although the file is there; no line but the refusal names the file
# (a command that tried it would log what it found).
for name in ../x.tmp /etc/passwd "$work/bomb.xml"; do
    level "Game::RecordingPlay( \"$name\" ); Game::DebugOpenRecording( \"$name\" )" \
        "Game::DebugLoadShape( \"$name\" )" > "$work/files.xml"
    "$tool" "$work/files.xml" --run 1 > "$work/out" 2>&1 || fail "$name: the run failed"
    grep -q "^\[WARNING\] level script: file name '$name' refused" "$work/out" || fail "$name is not refused"
    grep -F "$name" "$work/out" | grep -v -e "file name '$name' refused" -e '^event ' > "$work/other"
    [ -s "$work/other" ] && fail "$name was tried: $(head -n 1 "$work/other")"
done

# Brush names outside the program folder: refused, the default brush used and written back.
for brush in /etc/passwd ../../../../etc/passwd /proc/self/mem; do
    level 'Not( 0 )' 'Not( 0 )' "$brush" > "$work/brush.xml"
    "$tool" "$work/brush.xml" --save "$work/saved.xml" > "$work/out" 2>&1 || fail "$brush: not read"
    grep -q "file name '$brush' refused" "$work/out" || fail "$brush is not refused"
    grep -q "$brush" "$work/saved.xml" && fail "$brush is written back"
    grep -q '<BrushFile>' "$work/saved.xml" || fail "$brush: no brush written"
    grep -q 'data/gfx/skribo_brush.xml' "$work/saved.xml" || fail "$brush: not the default brush"
done

# 40 small boxes whose strokes reach 100,000 pixels away: refused, status 1.
{
    printf '<Level version="1.7.0"><World><Bodies>'
    i=0
    while [ $i -lt 40 ]; do
        printf '<Body><Position x="%d" y="10"/><Shapes><Shape shape_type="0"><Radius>0.5</Radius></Shape></Shapes><Gfx type="drawing_collection"><DrawingData><DrawData version="1.3.1"><Points><DrawData>%d,100;%d,99000;</DrawData></Points></DrawData></DrawingData></Gfx></Body>' \
            $((i + 2)) $((i * 20 + 100)) $((i * 20 - 98900))
        i=$((i + 1))
    done
    printf '</Bodies></World></Level>\n'
} > "$work/far.xml"
"$tool" "$work/far.xml" --run 1 > "$work/out" 2>&1
[ $? -eq 1 ] || fail "the far strokes' level is not refused with status 1"
grep -q "^\[ERROR\] level '.*far.xml' holds drawings and background elements that ask for pictures of more than" "$work/out" ||
    fail "no refusal of the far strokes"

[ $failed -eq 0 ] && echo "hostile levels through levelcheck: every case passed"
exit $failed
