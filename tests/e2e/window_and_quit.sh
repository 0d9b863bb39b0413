# The game window and the two ways to quit: Escape and the close button.
source "$(dirname "$0")/lib.sh"

GAME=$WORK/game
make_game_dir "$GAME"
make_level "$GAME/media/data/one.png" 5 4 '1,1,rgb(255,0,0)'
printf 'one.png\n' >"$GAME/media/data/levels.txt"

# -- The window: exact title, 640x480, closable but not resizable. -----------
start_game "$GAME"
if ! WIN=$(wait_window Quorvelle); then
    fail "no window titled exactly \"Quorvelle\" appeared"
    cat "$GAME_ERR" >&2
    finish
fi
pass "window titled \"Quorvelle\""

size=$(xwininfo -id "$WIN" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$size" = 640x480 ] && pass "window is 640x480" || fail "window is $size, expected 640x480"

hints=$(xprop -id "$WIN" WM_NORMAL_HINTS)
if grep -q 'minimum size: 640 by 480' <<<"$hints" && grep -q 'maximum size: 640 by 480' <<<"$hints"; then
    pass "window cannot be resized"
else
    fail "window size is not fixed: $hints"
fi
xprop -id "$WIN" WM_PROTOCOLS | grep -q WM_DELETE_WINDOW &&
    pass "window takes the close button" || fail "window does not ask for WM_DELETE_WINDOW"

# Keys other than Escape do not quit.
focus "$WIN"
for key in Return q Delete BackSpace; do press "$key"; done
sleep 0.3
game_running && pass "other keys leave the game running" || fail "the game ended after Return/q/Delete/BackSpace"
stop_game

# -- Quitting from each kind of screen. -----------------------------------------
# Space presses from the title: 0 title, 1 first story page, 2 second story
# page, 3 controls, 4 playing level 1.
quit_cases=(
    "0 escape"
    "0 close"
    "2 escape"
    "3 close"
    "4 escape"
    "4 close"
)
screen_names=(title "story page 1" "story page 2" controls play)

for case in "${quit_cases[@]}"; do
    read -r spaces how <<<"$case"
    label="$how on ${screen_names[$spaces]}"
    start_game "$GAME"
    if ! WIN=$(wait_window Quorvelle); then
        fail "$label: no window"
        stop_game
        continue
    fi
    focus "$WIN"
    sleep 0.2
    for ((i = 0; i < spaces; i++)); do press space; done
    sleep 0.2
    game_running || fail "$label: the game ended before the quit"
    case $how in
        escape) press Escape ;;
        close) close_window "$WIN" ;;
    esac
    expect_exit 0 "$label"
done

finish
