# The window at run time on a 1920x1080 screen: a --scale too large for it
# opens at the largest that fits (with one line saying so); F11 and Alt+Enter
# switch fullscreen and back, and + and - change the whole scale, every
# picture a whole multiple of the game's own frame; the window shows the
# game's icon; a normal start and quit leave standard error quiet.

source "$(dirname "$0")/display_lib.sh"
own_display 1920x1080
source "$(dirname "$0")/lib.sh"
trap 'cleanup; kill "${XVFB_PIDS[@]}" 2>/dev/null' EXIT

# The shipped media, icon included, with a level of their own.
GAME=$WORK/game
make_game_dir "$GAME"
ln -sfn "$REPO/media/icon.png" "$GAME/media/icon.png"
make_level "$GAME/media/data/one.png" 5 4 '1,1,rgb(255,0,0)'
printf 'one.png\n' >"$GAME/media/data/levels.txt"

window_size() { xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }

# expect_quiet_stderr LABEL [ALLOWED]: standard error holds nothing but SFML's
# notice that this display cannot set vertical sync (and lines matching ALLOWED).
expect_quiet_stderr() {
    local other
    other=$(grep -v -e '^Setting vertical sync not supported$' ${2:+-e "$2"} "$GAME_ERR")
    [ -z "$other" ] && pass "$1: standard error quiet" || fail "$1: standard error says: $other"
}

# expect_enlarged LABEL PLAIN SHOT SCALE LEFT TOP: SHOT is PLAIN enlarged
# SCALE times by whole pixels with its corner at (LEFT, TOP), black elsewhere.
expect_enlarged() {
    local label=$1 plain=$2 shot=$3 scale=$4 left=$5 top=$6 size diff
    size=$(identify -format '%wx%h' "$shot")
    diff=$(convert -size "$size" xc:black \( "$plain" -scale "$((scale * 100))%" \) -geometry "+$left+$top" \
        -composite "$shot" -metric AE -compare -format '%[distortion]' info: 2>&1)
    [ "$diff" = 0 ] && pass "$label" || fail "$label: $diff pixels differ from $plain enlarged (see $shot)"
}

# the_window: the game's window now (fullscreen makes a new one).
the_window() { xdotool search --onlyvisible --name '^Quorvelle$' 2>/dev/null | head -1; }

# after KEY NAME SIZE SCALE LEFT TOP: presses KEY (xdotool's name), then the
# window has SIZE and shows the title at SCALE from (LEFT, TOP).
after() {
    local key=$1 name=$2 size=$3 scale=$4 left=$5 top=$6 got
    xdotool key "$key"
    sleep 0.6
    WIN=$(the_window)
    got=$(window_size "$WIN")
    [ "$got" = "$size" ] && pass "$name: $size" || fail "$name: window is $got, expected $size"
    focus "$WIN"
    capture "$WIN" "$WORK/$name.png"
    expect_enlarged "$name: the title at scale $scale, pixel for pixel" "$WORK/plain-title.png" \
        "$WORK/$name.png" "$scale" "$left" "$top"
}

# expect_fixed_size LABEL SIZE: the window asks not to be resized from SIZE.
expect_fixed_size() {
    local hints w=${2%x*} h=${2#*x}
    hints=$(xprop -id "$WIN" WM_NORMAL_HINTS 2>/dev/null)
    if grep -q "minimum size: $w by $h" <<<"$hints" && grep -q "maximum size: $w by $h" <<<"$hints"; then
        pass "$1: the window keeps its size"
    else
        fail "$1: size limits are not $w by $h: $hints"
    fi
}

# ---- the plain window, for the pictures and a quiet start and quit ---------------
for how in escape close; do
    start_game "$GAME"
    if ! WIN=$(wait_window Quorvelle); then
        fail "plain ($how): no window"
        stop_game
        finish
    fi
    focus "$WIN"
    sleep 0.4
    capture "$WIN" "$WORK/plain-title.png"
    case $how in
        escape) press Escape ;;
        close) close_window "$WIN" ;;
    esac
    expect_exit 0 "plain: $how quits"
    expect_quiet_stderr "start and quit by $how"
done
press_space_on() { focus "$1"; press space; sleep 0.2; }

# ---- --scale 3 on a 1920x1080 screen ---------------------------------------------
start_game "$GAME" --scale 3
if ! WIN=$(wait_window Quorvelle); then
    fail "--scale 3: no window"
    finish
fi
focus "$WIN"
sleep 0.5
size=$(window_size "$WIN")
[ "$size" = 1280x960 ] && pass "--scale 3 on 1920x1080 opens at scale 2" || fail "--scale 3: window is $size"
lines=$(grep -c 'scale' "$GAME_ERR")
[ "$lines" = 1 ] && pass "--scale 3: one line on standard error: $(grep scale "$GAME_ERR")" ||
    fail "--scale 3: $lines lines about the scale on standard error"
capture "$WIN" "$WORK/scale3.png"
expect_enlarged "--scale 3: the title at scale 2" "$WORK/plain-title.png" "$WORK/scale3.png" 2 0 0

# The icon is the package's heart icon, pixel for pixel.
xprop -id "$WIN" -notype 32c _NET_WM_ICON | tr -d ' ' | cut -d= -f2 | tr ',' '\n' |
    awk 'NR > 2 {printf "%d %d %d %d\n", int($1 / 65536) % 256, int($1 / 256) % 256, $1 % 256, int($1 / 16777216)}' \
        >"$WORK/icon-shown.txt"
convert "$REPO/packaging/icons/64x64/quorvelle.png" -depth 8 rgba:- | od -An -tu1 -v -w4 |
    awk '{print $1, $2, $3, $4}' >"$WORK/icon-package.txt"
if [ -s "$WORK/icon-shown.txt" ] && cmp -s "$WORK/icon-shown.txt" "$WORK/icon-package.txt"; then
    pass "the window shows the 64x64 heart icon of the package"
else
    fail "the window icon is not the package's: $(xprop -id "$WIN" _NET_WM_ICON | head -c 80)"
fi

# ---- the keys -------------------------------------------------------------------------
after F11 fullscreen 1920x1080 2 320 60
after F11 windowed 1280x960 2 0 0
expect_fixed_size "back from fullscreen" 1280x960
after minus smaller 640x480 1 0 0
expect_fixed_size "one scale smaller" 640x480
after minus smallest 640x480 1 0 0
after KP_Add larger 1280x960 2 0 0
expect_fixed_size "one scale larger" 1280x960
after plus largest 1280x960 2 0 0
after alt+Return alt-fullscreen 1920x1080 2 320 60
after KP_Subtract fullscreen-keeps-its-scale 1920x1080 2 320 60
after alt+Return alt-windowed 1280x960 2 0 0
expect_on_screen=$(xwininfo -id "$WIN" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
    END {print (x >= 0 && y >= 0 && x + 1280 <= 1920 && y + 960 <= 1080) ? "yes" : "no"}')
[ "$expect_on_screen" = yes ] && pass "the window stays on the screen" || fail "the window is off the screen"

# Play goes on in the window made anew: Space still reaches the game.
press_space_on "$WIN"
capture "$WIN" "$WORK/story.png"
if [ "$(compare -metric AE "$WORK/story.png" "$WORK/alt-windowed.png" null: 2>&1)" != 0 ]; then
    pass "Space still turns the page after the window was made anew"
else
    fail "Space no longer reaches the game after switching fullscreen"
fi
press Escape
expect_exit 0 "after the window keys: Escape quits"
expect_quiet_stderr "after the window keys" 'does not fit the 1920x1080 screen'

finish
