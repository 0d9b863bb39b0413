# The enlarged window and fullscreen: every screen the same picture as in the
# ordinary window, enlarged by whole pixels (nearest neighbour), and in
# fullscreen centred at the largest whole scale with black bars around it.
# Runs on X servers of its own, so that the screen sizes are known and a
# 1280x960 window fits on the screen.

source "$(dirname "$0")/display_lib.sh"
own_display 1920x1080
source "$(dirname "$0")/lib.sh"
trap 'cleanup; kill "${XVFB_PIDS[@]}" 2>/dev/null' EXIT

# A level that shows the heads-up display, walls, a heart, a waiting ghost and
# the sign box: the hero starts beside a sign.
GAME=$WORK/game
make_game_dir "$GAME"
# (A sign is within reach one row, 45 pixels, away; a column is 64.)
make_level "$GAME/media/data/level1.png" 12 12 '2,2,rgb(255,0,0)' '2,3,rgb(128,64,0)' '0,5,rgb(0,0,0)' \
    '1,5,rgb(0,0,0)' '2,5,rgb(0,0,0)' '5,6,rgb(0,0,255)' '7,3,rgb(0,255,0)' '4,8,rgb(128,128,128)'
printf 'level1.png\n' >"$GAME/media/data/levels.txt"

SCREENS=(title story1 story2 controls play sign)

# walk_screens NAME [OPTION ...]: runs the game and captures each screen as
# $WORK/NAME-<screen>.png, one Space press apart. Leaves the window's size in
# SIZE and its size hints in HINTS.
walk_screens() {
    local name=$1 screen
    shift
    start_game "$GAME" "$@"
    if ! WIN=$(wait_window Quorvelle); then
        fail "$name: no game window"
        stop_game
        return 1
    fi
    focus "$WIN"
    sleep 0.5
    SIZE=$(xwininfo -id "$WIN" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
    HINTS=$(xprop -id "$WIN" WM_NORMAL_HINTS 2>/dev/null)
    expect_on_screen "$name" "$WIN"
    for screen in "${SCREENS[@]}"; do
        [ "$screen" = title ] || press space
        sleep 0.2
        capture "$WIN" "$WORK/$name-$screen.png"
    done
    press Escape
    expect_exit 0 "$name: Escape quits"
}

# expect_enlarged LABEL PLAIN SHOT SCALE LEFT TOP: SHOT is PLAIN enlarged
# SCALE times by whole pixels (nearest neighbour) with its top-left corner at
# (LEFT, TOP), and black everywhere else, pixel for pixel.
expect_enlarged() {
    local label=$1 plain=$2 shot=$3 scale=$4 left=$5 top=$6 size diff
    size=$(identify -format '%wx%h' "$shot")
    diff=$(convert -size "$size" xc:black \( "$plain" -scale "$((scale * 100))%" \) -geometry "+$left+$top" \
        -composite "$shot" -metric AE -compare -format '%[distortion]' info: 2>&1)
    if [ "$diff" = 0 ]; then
        pass "$label"
    else
        fail "$label: $diff pixels differ from $plain enlarged (see $shot)"
    fi
}

# expect_on_screen LABEL WINDOW: the whole window lies on the screen.
expect_on_screen() {
    local label=$1 where screen
    where=$(xwininfo -id "$2" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
        /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, x + w, y + h}')
    screen=$(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')
    read -r left top right bottom <<<"$where"
    read -r sw sh <<<"$screen"
    if [ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ "$right" -le "$sw" ] && [ "$bottom" -le "$sh" ]; then
        pass "$label: wholly on the ${sw}x$sh screen"
    else
        fail "$label: spans ($left,$top)-($right,$bottom) on a ${sw}x$sh screen"
    fi
}

# The ordinary window first: every other run is measured against it.
walk_screens plain || finish
[ "$SIZE" = 640x480 ] && pass "no options: 640x480" || fail "no options: window is $SIZE"
# Each press must have led somewhere new, or the runs below compare less than they claim.
previous=
for screen in "${SCREENS[@]}"; do
    if [ -n "$previous" ] &&
        [ "$(compare -metric AE "$WORK/plain-$previous.png" "$WORK/plain-$screen.png" null: 2>&1)" = 0 ]; then
        fail "the $screen screen looks like the $previous screen: the walk went astray"
    fi
    previous=$screen
done

walk_screens scale2 --scale 2 || finish
[ "$SIZE" = 1280x960 ] && pass "--scale 2: 1280x960" || fail "--scale 2: window is $SIZE, expected 1280x960"
if grep -q 'minimum size: 1280 by 960' <<<"$HINTS" && grep -q 'maximum size: 1280 by 960' <<<"$HINTS"; then
    pass "--scale 2: the window cannot be resized"
else
    fail "--scale 2: window size is not fixed: $HINTS"
fi
for screen in "${SCREENS[@]}"; do
    expect_enlarged "--scale 2: $screen doubled pixel for pixel" "$WORK/plain-$screen.png" \
        "$WORK/scale2-$screen.png" 2 0 0
done

# fullscreen_check NAME SCREEN_SIZE SCALE LEFT TOP: the run NAME filled the
# screen and showed each screen at SCALE with its corner at (LEFT, TOP), black
# all around.
fullscreen_check() {
    local name=$1 size=$2 scale=$3 left=$4 top=$5 screen
    [ "$SIZE" = "$size" ] && pass "$name: fills the $size screen" || fail "$name: window is $SIZE, not $size"
    for screen in "${SCREENS[@]}"; do
        expect_enlarged "$name: $screen at scale $scale, centred on black" "$WORK/plain-$screen.png" \
            "$WORK/$name-$screen.png" "$scale" "$left" "$top"
    done
}

walk_screens full1080 --fullscreen && fullscreen_check full1080 1920x1080 2 320 60

# The fatal error box grows with the game, and its OK button still takes the
# click; over a fullscreen game the box is shown alone and takes the keys.
BOX_TITLE='Division by Zero!! Oh noez'
BROKEN=$WORK/broken
make_game_dir "$BROKEN"
printf 'missing.png\n' >"$BROKEN/media/data/levels.txt"
box_size() { xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w " " h}'; }
for options in "" "--scale 2" "--fullscreen"; do
    label="error box${options:+ with $options}"
    # shellcheck disable=SC2086
    start_game "$BROKEN" $options
    if ! BOX=$(wait_window "$BOX_TITLE"); then
        fail "$label: no box"
        stop_game
        continue
    fi
    sleep 0.3
    expect_on_screen "$label" "$BOX"
    read -r w h <<<"$(box_size "$BOX")"
    case $options in
        "")
            plain_w=$w plain_h=$h
            focus "$BOX"
            press Return
            ;;
        --scale*)
            [ "$w $h" = "$((2 * plain_w)) $((2 * plain_h))" ] && pass "$label: twice the size" ||
                fail "$label: ${w}x$h, not twice ${plain_w}x$plain_h"
            # The OK button sits centred, one margin (24, doubled) above the bottom.
            xdotool mousemove --window "$BOX" $((w / 2)) $((h - 48 - 20)) click 1
            ;;
        --fullscreen)
            if xdotool search --onlyvisible --name '^Quorvelle$' >/dev/null 2>&1; then
                fail "$label: the fullscreen game still covers the screen"
            else
                pass "$label: shown alone"
            fi
            focus "$BOX"
            press Return
            ;;
    esac
    expect_exit 1 "$label: dismissed"
done

# A 1024x768 screen takes the picture once, with bars on every side.
own_display 1024x768
xprop -root -spy >/dev/null 2>&1 &
DISPLAY_HOLDER2=$!
walk_screens full768 --fullscreen && fullscreen_check full768 1024x768 1 192 144
kill "$DISPLAY_HOLDER2" 2>/dev/null

finish
