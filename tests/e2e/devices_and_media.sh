# Machines that lack something: no display, no sound device or a broken one,
# missing pictures or sounds. The game either ends with one clear line and
# status 1, or plays on.
source "$(dirname "$0")/lib.sh"

LEVELS=$WORK/levels
mkdir -p "$LEVELS"
make_level "$LEVELS/one.png" 6 5 '1,3,rgb(255,0,0)' '3,3,rgb(0,0,255)' '4,3,rgb(128,128,128)'

# game_dir NAME [GFX_DIR] [SFX_DIR]: a working folder with the one-level list.
game_dir() {
    local dir=$WORK/$1
    make_game_dir "$dir" "${2:-$REPO/media/gfx}"
    ln -sfn "${3:-$REPO/media/sfx}" "$dir/media/sfx"
    cp "$LEVELS/one.png" "$dir/media/data/"
    printf 'one.png\n' >"$dir/media/data/levels.txt"
    echo "$dir"
}

# plays_on LABEL DIR: the window opens, Space leads through the pages into the
# level, the hero walks onto the heart (its sound plays, or not) and the game
# still runs; Escape then ends it with status 0.
plays_on() {
    local label=$1 win
    start_game "$2"
    if ! win=$(wait_window Quorvelle); then
        fail "$label: no window"
        cat "$GAME_ERR" >&2
        stop_game
        return
    fi
    focus "$win"
    sleep 0.3
    for _ in 1 2 3 4; do press space; done
    hold Right 0.5
    capture "$win" "$WORK/$3.png"
    game_running && pass "$label: plays on" || fail "$label: ended while playing"
    press Escape
    expect_exit 0 "$label, Escape"
}

# -- No display: one line on standard error, status 1, no window. -------------
GAME=$(game_dir plain)
for display in unset ":97" "nosuchhost:0"; do
    if [ "$display" = unset ]; then
        want='cannot open a window: no display (is DISPLAY set?)'
        (cd "$GAME" && env -u DISPLAY "$QUORVELLE" >"$WORK/nodisplay.out" 2>"$WORK/nodisplay.err")
    else
        want="cannot open a window: cannot connect to display \"$display\""
        (cd "$GAME" && DISPLAY=$display timeout 20 "$QUORVELLE" >"$WORK/nodisplay.out" 2>"$WORK/nodisplay.err")
    fi
    rc=$?
    label="DISPLAY $display"
    [ "$rc" = 1 ] && pass "$label: status 1" || fail "$label: status $rc, expected 1"
    if [ "$(cat "$WORK/nodisplay.err")" = "$want" ]; then
        pass "$label: standard error is the one line \"$want\""
    else
        fail "$label: standard error is not just \"$want\":"
        cat "$WORK/nodisplay.err" >&2
    fi
done

# -- Sound devices: none at all, and one that fails to open. ------------------
printf '[general]\ndrivers=nosuchdriver\n' >"$WORK/nodevice.conf"
printf '[general]\ndrivers=wave\n[wave]\nfile=%s/no/such/folder/out.wav\n' "$WORK" >"$WORK/brokendevice.conf"
ALSOFT_CONF=$WORK/nodevice.conf plays_on "no sound device" "$(game_dir nodevice)" nodevice
ALSOFT_CONF=$WORK/brokendevice.conf plays_on "sound device that cannot open" "$(game_dir broken)" broken

# -- Missing media folders: the game runs without pictures or sounds. ---------
plays_on "media/gfx missing" "$(game_dir nogfx "$WORK/no-gfx")" nogfx
plays_on "media/sfx missing" "$(game_dir nosfx "" "$WORK/no-sfx")" nosfx

# -- A fatal message while the font sheet is missing: the box still comes, ----
# -- with its title and button, and dismissing it ends the game with status 1.
mkdir -p "$WORK/gfx-without-font"
cp "$REPO"/media/gfx/*.png "$WORK/gfx-without-font/"
rm "$WORK/gfx-without-font/font.png"
GAME=$(game_dir nofont "$WORK/gfx-without-font")
printf 'one.png\nmissing.png\n' >"$GAME/media/data/levels.txt"
start_game "$GAME"
if BOX=$(wait_window 'Division by Zero!! Oh noez'); then
    pass "no font: the box appears"
    grep -q 'Could not load level file: missing.png' "$GAME_ERR" && pass "no font: message on standard error" ||
        fail "no font: standard error lacks the message"
    focus "$BOX"
    press Return
    expect_exit 1 "no font, box dismissed"
else
    fail "no font: no box appeared"
    cat "$GAME_ERR" >&2
    stop_game
fi

# -- A fifo in place of the level list or a picture does not hang the game. ---
GAME=$(game_dir fifo)
rm "$GAME/media/data/levels.txt"
mkfifo "$GAME/media/data/levels.txt"
start_game "$GAME"
if BOX=$(wait_window 'Division by Zero!! Oh noez'); then
    grep -q 'Could not load level list: levels.txt' "$GAME_ERR" && pass "fifo list: its message" ||
        fail "fifo list: standard error lacks the message"
    close_window "$BOX"
    expect_exit 1 "fifo list, box closed"
else
    fail "fifo list: no box appeared"
    stop_game
fi

mkdir -p "$WORK/gfx-fifo"
cp "$REPO"/media/gfx/*.png "$WORK/gfx-fifo/"
rm "$WORK/gfx-fifo/heart.png"
mkfifo "$WORK/gfx-fifo/heart.png"
plays_on "fifo in place of a picture" "$(game_dir gfxfifo "$WORK/gfx-fifo")" gfxfifo

finish
