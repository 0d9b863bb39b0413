# Still screens (the title, the pause) are drawn only when something happens
# and once a second: keys still act on them, and a window covered by another
# and shown again has its picture back within a second. (Xvfb keeps a covered
# window's pixels itself; an X server that does not is what the frames twice
# a second are for.)
source "$(dirname "$0")/lib.sh"

COVER_PID=
trap 'cleanup; [ -n "$COVER_PID" ] && kill "$COVER_PID" 2>/dev/null' EXIT

same_picture() {
    local diff
    diff=$(compare -metric AE "$2" "$3" null: 2>&1)
    [ "$diff" = 0 ] && pass "$1" || fail "$1: $diff pixels differ ($2, $3)"
}

# cover_and_show WINDOW: puts another window over WINDOW for a moment, then
# takes it away, and waits a second.
cover_and_show() {
    local x y
    eval "$(xdotool getwindowgeometry --shell "$1")"
    x=$X y=$Y
    xclock -geometry "640x480+$x+$y" 2>/dev/null &
    COVER_PID=$!
    sleep 0.6
    kill "$COVER_PID" 2>/dev/null
    wait "$COVER_PID" 2>/dev/null
    COVER_PID=
    sleep 1
}

GAME=$WORK/game
make_game_dir "$GAME"
make_level "$GAME/media/data/one.png" 6 4 '1,1,rgb(255,0,0)'
printf 'one.png\n' >"$GAME/media/data/levels.txt"

start_game "$GAME"
if WIN=$(wait_window Quorvelle); then
    focus "$WIN"
    sleep 0.5
    capture "$WIN" "$WORK/title.png"
    cover_and_show "$WIN"
    capture "$WIN" "$WORK/title-shown.png"
    same_picture "title: shown again after being covered" "$WORK/title.png" "$WORK/title-shown.png"

    focus "$WIN"
    press space
    capture "$WIN" "$WORK/story.png"
    diff=$(compare -metric AE "$WORK/title.png" "$WORK/story.png" null: 2>&1)
    [ "$diff" != 0 ] && pass "title: Space turns the page" || fail "title: Space did not turn the page"

    for _ in 1 2 3; do press space; done
    press p
    sleep 0.3
    capture "$WIN" "$WORK/paused.png"
    cover_and_show "$WIN"
    capture "$WIN" "$WORK/paused-shown.png"
    same_picture "pause: shown again after being covered" "$WORK/paused.png" "$WORK/paused-shown.png"

    focus "$WIN"
    press p
    sleep 0.3
    capture "$WIN" "$WORK/resumed.png"
    diff=$(compare -metric AE "$WORK/paused.png" "$WORK/resumed.png" null: 2>&1)
    [ "$diff" != 0 ] && pass "pause: P resumes play" || fail "pause: P did not resume play"
    xdotool key Escape
    expect_exit 0 "Escape quits from play"
else
    fail "no game window"
fi
finish
