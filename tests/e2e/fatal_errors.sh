# Levels that cannot be played stop the game at start-up: the message goes to
# standard error and into a small modal box, and after the box is dismissed the
# game ends with status 1.
source "$(dirname "$0")/lib.sh"

BOX_TITLE='Division by Zero!! Oh noez'
OK_BUTTON_COLOUR='rgb(89,125,206)'

# A level that is fine on its own, used next to the broken ones.
FIXTURES=$WORK/fixtures
mkdir -p "$FIXTURES"
make_level "$FIXTURES/good.png" 5 4 '1,1,rgb(255,0,0)'
make_level "$FIXTURES/noplayer.png" 5 4 '1,1,rgb(0,0,255)' '2,2,rgb(128,128,128)'

# Each case: name | how the level folder is set up | message | how the box is dismissed
cases=(
    "no list|none|Could not load level list: levels.txt|enter"
    "list is a folder|folder|Could not load level list: levels.txt|close"
    "second level missing|missing|Could not load level file: missing.png|close"
    "CR LF list, blank lines|crlf|Could not load level file: missing.png|space"
    "name leaving the level folder|outside|Could not load level file: ../outside.png|click"
    "not a picture|junk|Could not load level file: junk.png|enter"
    "level without a hero|noplayer|Level file has no hero: noplayer.png|click"
)

# set_up_levels DATA_DIR HOW
set_up_levels() {
    local data=$1
    case $2 in
        none) ;;
        folder) mkdir "$data/levels.txt" ;;
        missing)
            cp "$FIXTURES/good.png" "$data/one.png"
            printf 'one.png\nmissing.png\n' >"$data/levels.txt"
            ;;
        crlf)
            cp "$FIXTURES/good.png" "$data/one.png"
            printf 'one.png\r\n\r\n\r\nmissing.png\r\n' >"$data/levels.txt"
            ;;
        outside)
            # A perfectly good level, but outside media/data.
            cp "$FIXTURES/good.png" "$data/../outside.png"
            printf '../outside.png\n' >"$data/levels.txt"
            ;;
        junk)
            echo "this is not a PNG" >"$data/junk.png"
            printf 'junk.png\n' >"$data/levels.txt"
            ;;
        noplayer)
            cp "$FIXTURES/good.png" "$data/one.png"
            cp "$FIXTURES/noplayer.png" "$data/noplayer.png"
            printf 'one.png\nnoplayer.png\n' >"$data/levels.txt"
            ;;
    esac
}

# click_ok BOX: clicks beside the OK button (which must do nothing), then the
# middle of the button, found by its colour.
click_ok() {
    local box=$1 shot=$WORK/box-$RUNS.png geometry w h x y
    capture "$box" "$shot"
    geometry=$(convert "$shot" -fill black +opaque "$OK_BUTTON_COLOUR" -format '%@' info:)
    if [[ ! $geometry =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || [ "${BASH_REMATCH[1]}" -ge 640 ]; then
        fail "no OK button found in the box (see $shot)"
        return 1
    fi
    w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
    xdotool mousemove --window "$box" 4 4 click 1
    sleep 0.3
    game_running || fail "a click beside the OK button dismissed the box"
    xdotool mousemove --window "$box" $((x + w / 2)) $((y + h / 2)) click 1
}

# stderr_has_message MSG: the game's standard error has the line
# "quorvelle: MSG" (so "one.png " and "one.png" are told apart).
stderr_has_message() {
    awk -v m="quorvelle: $1" '$0 == m { found = 1 } END { exit !found }' "$GAME_ERR"
}

for case in "${cases[@]}"; do
    IFS='|' read -r label how message dismiss <<<"$case"
    GAME=$WORK/game-$how
    make_game_dir "$GAME"
    set_up_levels "$GAME/media/data" "$how"

    start_game "$GAME"
    if ! BOX=$(wait_window "$BOX_TITLE"); then
        fail "$label: no \"$BOX_TITLE\" box appeared"
        stop_game
        continue
    fi
    sleep 0.3
    game_running || fail "$label: the game ended before the box was dismissed"
    if stderr_has_message "$message"; then
        pass "$label: \"$message\" on standard error"
    else
        fail "$label: standard error lacks \"$message\":"
        grep -v -e '^Failed to load' -e '^Failed to open sound' "$GAME_ERR" >&2
    fi

    case $dismiss in
        enter) focus "$BOX"; press Return ;;
        space) focus "$BOX"; press space ;;
        close) close_window "$BOX" ;;
        click) click_ok "$BOX" ;;
    esac
    expect_exit 1 "$label, box dismissed by $dismiss"
    # The audio device is closed before the exit, as on a normal quit.
    if grep -q 'alc_cleanup' "$GAME_ERR"; then fail "$label: the audio device was left open"; fi
done

finish
