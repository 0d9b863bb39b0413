# The editor keeps unsaved work when the game is ended from outside: SIGTERM
# writes the recovery copy to $XDG_STATE_HOME/quorvelle and ends the game
# cleanly; the level opened again offers it back; a signal the game was
# started with ignored (SIGINT in a background job) stays ignored.
source "$(dirname "$0")/lib.sh"

GAME=$WORK/game
make_game_dir "$GAME"
LEVEL=$WORK/mine.png
make_level "$LEVEL" 8 6 '0,0,black' '7,0,black' '0,5,black' '7,5,black' '2,3,rgb(255,0,0)'
export GAME_STATE=$WORK/state
copy() { ls "$GAME_STATE"/quorvelle/mine-*.png 2>/dev/null | head -1; }

start_game "$GAME" --edit "$LEVEL"
if WIN=$(wait_window Quorvelle); then
    focus "$WIN"
    sleep 0.3
    xdotool key ctrl+Right  # a column more: unsaved
    sleep 0.3
    kill -INT "$GAME_PID"  # ignored since the start (a background job)
    sleep 0.5
    if game_running; then pass "SIGINT ignored from the start stays ignored"; else fail "SIGINT ended the game"; fi
    [ -z "$(copy)" ] && pass "no copy a moment after the change" || fail "a copy already"
    kill -TERM "$GAME_PID"
    expect_exit 0 "SIGTERM ends the editor cleanly"
    if [ -n "$(copy)" ] && [ "$(identify -format %w "$(copy)")" = 9 ]; then
        pass "SIGTERM wrote the recovery copy with the unsaved column"
    else
        fail "no recovery copy of the unsaved work in $GAME_STATE/quorvelle: $(ls -R "$GAME_STATE" 2>&1)"
    fi
    [ "$(identify -format %w "$LEVEL")" = 8 ] && pass "the level itself untouched" || fail "the level changed"
else
    fail "--edit opened no window"
    stop_game
fi

# Opened again: R restores the copy, Ctrl+S saves it and lets the copy go.
start_game "$GAME" --edit "$LEVEL"
if WIN=$(wait_window Quorvelle); then
    focus "$WIN"
    sleep 0.3
    press r
    xdotool key ctrl+s
    sleep 0.3
    press Escape  # nothing unsaved: leaves at once
    expect_exit 0 "the editor left after the restored work was saved"
    [ "$(identify -format %w "$LEVEL")" = 9 ] && pass "the restored work saved" || fail "the restored work not saved"
    [ -z "$(copy)" ] && pass "the copy gone once saved" || fail "the copy still there: $(copy)"
else
    fail "--edit opened no window the second time"
    stop_game
fi
finish
