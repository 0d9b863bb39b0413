# One frame loop for every screen: F11 switches fullscreen in the editor and
# in the replay viewer as in the game; a run that went through the packs
# screen, the pause menu and the options, and one chosen on the packs screen
# and finished, are recorded so that --check passes with no display at all.
source "$(dirname "$0")/display_lib.sh"
own_display 1920x1080
source "$(dirname "$0")/lib.sh"
trap 'cleanup; kill "${XVFB_PIDS[@]}" 2>/dev/null' EXIT

GAME=$WORK/game
make_game_dir "$GAME"
make_level "$GAME/media/data/one.png" 8 6 '1,1,rgb(255,0,0)'
printf 'one.png\n' >"$GAME/media/data/levels.txt"
export GAME_DATA=$WORK/data
export GAME_CONFIG=$WORK/config
# A pack of the player's own: the hero over a pit, so Down ends it at once.
PACK=$GAME_DATA/quorvelle/packs/good
mkdir -p "$PACK"
make_level "$PACK/l1.png" 5 3 '0,0,rgb(255,0,0)' '0,1,rgb(128,128,128)'
printf 'l1.png\n' >"$PACK/levels.txt"
mkdir -p "$GAME_CONFIG/quorvelle"
printf '[assist]\nno_shuffle = on\n' >"$GAME_CONFIG/quorvelle/settings.ini"

window_size() { xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
the_window() { xdotool search --onlyvisible --name '^Quorvelle$' 2>/dev/null | head -1; }

# expect_f11 LABEL: F11 makes the window fill the screen, and F11 again brings it back.
expect_f11() {
    local before after back
    before=$(window_size "$WIN")
    xdotool key F11
    sleep 0.8
    WIN=$(the_window)
    after=$(window_size "$WIN")
    [ "$after" = 1920x1080 ] && pass "$1: F11 goes fullscreen" || fail "$1: after F11 the window is $after"
    focus "$WIN"
    xdotool key F11
    sleep 0.8
    WIN=$(the_window)
    back=$(window_size "$WIN")
    [ "$back" = "$before" ] && pass "$1: F11 comes back to $before" || fail "$1: back from fullscreen, $back"
    focus "$WIN"
}

# ---- the editor --------------------------------------------------------------------
start_game "$GAME" --edit "$WORK/new.png"
if WIN=$(wait_window Quorvelle); then
    focus "$WIN"
    sleep 0.4
    expect_f11 "the editor"
    press Escape
    press n  # a new level, never saved: leave without saving it
    expect_exit 0 "the editor: Escape and N leave it"
else
    fail "--edit opened no window"
    stop_game
fi

# ---- the game: the packs screen, the pause menu and the options, then quit -----------
start_game "$GAME"
if WIN=$(wait_window Quorvelle); then
    focus "$WIN"
    sleep 0.4
    press l
    sleep 0.3
    press Escape
    sleep 0.2
    for _ in 1 2 3 4; do press space; done
    sleep 0.2
    hold Right 0.3
    press p
    sleep 0.2
    press Down  # from "Resume": the options
    press Return
    sleep 0.2
    for _ in 1 2 3 4 5 6; do press Down; done  # slide corners
    press Return
    press BackSpace
    sleep 0.2
    press p
    hold Down 0.3
    xdotool key Escape
    expect_exit 0 "the menus' run: Escape in play quits"
else
    fail "the game opened no window"
    stop_game
fi
REPLAYS=$GAME_DATA/quorvelle/replays
check_without_display() {
    local status
    (cd "$GAME" && env -u DISPLAY "$QUORVELLE" --replay "$1" --check >"$WORK/check.out" 2>"$WORK/check.err")
    status=$?
    [ "$status" = 0 ] && pass "$2: --check with no display: $(cat "$WORK/check.out")" ||
        fail "$2: --check with no display ended with $status: $(cat "$WORK/check.err")"
}
check_without_display "$REPLAYS/last.qrec" "a run through the packs screen, the pause and the options"

# ---- a pack chosen on the packs screen, played to its end ------------------------------
start_game "$GAME"
if WIN=$(wait_window Quorvelle); then
    focus "$WIN"
    sleep 0.4
    press l
    sleep 0.3
    press Down
    press Return
    sleep 0.4
    hold Down 3
    sleep 0.3
    xdotool key Escape
    expect_exit 0 "the pack's run: Escape quits"
else
    fail "the game opened no window"
    stop_game
fi
BEST=$(ls "$REPLAYS"/best-good*.qrec 2>/dev/null | head -1)
if [ -n "$BEST" ]; then
    check_without_display "$BEST" "the pack's best run"
else
    fail "no best-good recording: $(ls "$REPLAYS")"
fi

# ---- the replay viewer ---------------------------------------------------------------
start_game "$GAME" --replay "$REPLAYS/last.qrec"
if WIN=$(wait_window Quorvelle); then
    focus "$WIN"
    sleep 0.3
    press p
    expect_f11 "the replay viewer"
    xdotool key Escape
    expect_exit 0 "the replay viewer: Escape ends it"
else
    fail "--replay opened no window"
    stop_game
fi

finish
