# Shared helpers for the end-to-end scripts. Each script is run as
#   bash script.sh <path of quorvelle> <path of wm_delete>
# from the repository root, with DISPLAY pointing at an X server of its own
# (ctest runs it through tests/with_own_display.sh).
# Source this file first; it sets up a scratch folder and cleans up on exit.

set -u

QUORVELLE=$(realpath "${1:?usage: $0 <quorvelle> <wm_delete>}")
WM_DELETE=$(realpath "${2:?usage: $0 <quorvelle> <wm_delete>}")
REPO=$(pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/quorvelle-e2e.XXXXXX")
FAILURES=0
GAME_PID=
GAME_DIR=

# The player's files never go to the real home, also for runs a script starts
# without start_game (start_game gives every run folders of its own).
export XDG_CONFIG_HOME=$WORK/config XDG_DATA_HOME=$WORK/data XDG_STATE_HOME=$WORK/state

# Sound goes nowhere unless a script asks for something else.
export ALSOFT_CONF=${ALSOFT_CONF:-$REPO/tests/alsoft-null.conf}

if [ -z "${DISPLAY:-}" ]; then
    echo "DISPLAY is not set: run under tests/with_own_display.sh (or xvfb-run -a)" >&2
    exit 1
fi

# An X server without -noreset resets itself whenever its last client leaves,
# and a program that connects during the reset is turned away (SFML then
# aborts at start-up). One idle client held open for the whole script keeps
# the server from resetting between the game's runs.
xprop -root -spy >/dev/null 2>&1 &
DISPLAY_HOLDER=$!
sleep 0.2

cleanup() {
    # Leave no key held down for whatever runs next on this display.
    xdotool keyup space s Up Down Left Right Return Escape 2>/dev/null
    stop_game
    kill "$DISPLAY_HOLDER" 2>/dev/null
    if [ "$FAILURES" -gt 0 ] || [ -n "${KEEP_E2E:-}" ]; then
        echo "scratch folder kept: $WORK" >&2
    else
        rm -rf "$WORK"
    fi
}
trap cleanup EXIT

# ---- reporting -------------------------------------------------------------

fail() {
    echo "FAIL: $*" >&2
    FAILURES=$((FAILURES + 1))
}

pass() { echo "ok: $*"; }

# Ends the script with the verdict.
finish() {
    if [ "$FAILURES" -gt 0 ]; then
        echo "$FAILURES check(s) failed" >&2
        exit 1
    fi
    exit 0
}

# ---- game folders and levels ----------------------------------------------

# make_game_dir DIR [GFX_DIR]: a working folder with its own media/data and the
# repository's pictures and sounds (or the pictures in GFX_DIR).
make_game_dir() {
    local dir=$1 gfx=${2:-$REPO/media/gfx}
    mkdir -p "$dir/media/data"
    ln -sfn "$gfx" "$dir/media/gfx"
    ln -sfn "$REPO/media/sfx" "$dir/media/sfx"
    ln -sfn "$REPO/media/music" "$dir/media/music"
}

# make_level FILE WIDTH HEIGHT [X,Y,COLOUR ...]: a level image, white (floor)
# everywhere but the given tiles. COLOUR is any ImageMagick colour, e.g.
# 'rgb(255,0,0)' for the hero. Written as RGBA so every pixel has alpha 255.
make_level() {
    local file=$1 width=$2 height=$3
    shift 3
    local draw=() spec x y colour
    for spec in "$@"; do
        x=${spec%%,*}
        spec=${spec#*,}
        y=${spec%%,*}
        colour=${spec#*,}
        draw+=(-fill "$colour" -draw "point $x,$y")
    done
    convert -size "${width}x${height}" xc:white "${draw[@]}" -alpha on "PNG32:$file"
}

# ---- running the game -------------------------------------------------------

# start_game DIR [OPTION ...]: runs the game with DIR as working folder and the
# given command-line options. Its output goes to $GAME_OUT and $GAME_ERR, new
# files for every run. The player's files (settings, saved run) go to fresh
# folders for every run, so each run starts as a first one, unless a script
# names its own in GAME_CONFIG and GAME_DATA; the real home is never touched.
RUNS=0
start_game() {
    GAME_DIR=$1
    shift
    RUNS=$((RUNS + 1))
    GAME_OUT=$WORK/run$RUNS.stdout
    GAME_ERR=$WORK/run$RUNS.stderr
    export XDG_CONFIG_HOME=${GAME_CONFIG:-$WORK/run$RUNS.config}
    export XDG_DATA_HOME=${GAME_DATA:-$WORK/run$RUNS.data}
    export XDG_STATE_HOME=${GAME_STATE:-$WORK/run$RUNS.state}
    # Windows already on the display are not ours (the display may be shared).
    WINDOWS_BEFORE=" $(xdotool search --name '.' 2>/dev/null | tr '\n' ' ') "
    (cd "$GAME_DIR" && exec "$QUORVELLE" "$@" >"$GAME_OUT" 2>"$GAME_ERR") &
    GAME_PID=$!
}

game_running() { [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; }

# stop_game: kills the game started by start_game, if it still runs.
stop_game() {
    if game_running; then
        kill "$GAME_PID" 2>/dev/null
        wait "$GAME_PID" 2>/dev/null
    fi
    GAME_PID=
}

# wait_window TITLE: prints the id of the game's window with exactly this
# title once it is mapped. Gives up after 10 s or when the game has ended.
wait_window() {
    local title=$1 id i
    for i in $(seq 100); do
        for id in $(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null); do
            case $WINDOWS_BEFORE in *" $id "*) continue ;; esac
            echo "$id"
            return 0
        done
        game_running || return 1
        sleep 0.1
    done
    return 1
}

# wait_exit [SECONDS]: waits for the game to end and sets GAME_RC; returns 1
# (leaving the game running) if it has not ended in time.
wait_exit() {
    local limit=${1:-5} i
    for i in $(seq $((limit * 10))); do
        if ! game_running; then
            wait "$GAME_PID"
            GAME_RC=$?
            GAME_PID=
            return 0
        fi
        sleep 0.1
    done
    GAME_RC=
    return 1
}

# expect_exit STATUS LABEL: the game ends within 5 s with STATUS.
expect_exit() {
    local status=$1 label=$2
    if ! wait_exit 5; then
        fail "$label: still running 5 s later"
        stop_game
    elif [ "$GAME_RC" != "$status" ]; then
        fail "$label: exit status $GAME_RC, expected $status"
    else
        pass "$label: exit status $status"
    fi
}

# ---- input ------------------------------------------------------------------

# focus WINDOW: keyboard events go to WINDOW (there is no window manager).
focus() {
    xdotool windowfocus "$1" 2>/dev/null
    sleep 0.1
}

# press KEY: holds KEY for several frames, as a player's tap does.
press() {
    xdotool keydown "$1"
    sleep 0.15
    xdotool keyup "$1"
    sleep 0.15
}

# hold KEY SECONDS: keeps KEY down for a while.
hold() {
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
    sleep 0.15
}

# close_window WINDOW: what the close button in the title bar does.
close_window() { "$WM_DELETE" "$1"; }

# ---- looking at the window ----------------------------------------------------

# capture WINDOW FILE: saves what the window shows as a PNG.
capture() { xwd -silent -id "$1" | convert xwd:- "$2"; }

# pixel FILE X Y: prints the colour at (X, Y) as "r,g,b" in 0..255.
pixel() {
    local p="p{$2,$3}"
    convert "$1" -format "%[fx:round(255*$p.r)],%[fx:round(255*$p.g)],%[fx:round(255*$p.b)]" info:
}

# pixel_near GOT WANT TOLERANCE: whether the colours "r,g,b" GOT and WANT
# differ by at most TOLERANCE on each channel.
pixel_near() {
    local IFS=,
    local -a g=($1) w=($2)
    local i d
    for i in 0 1 2; do
        d=$((g[i] - w[i]))
        [ "${d#-}" -le "$3" ] || return 1
    done
}

# expect_pixel FILE X Y R,G,B TOLERANCE LABEL: each channel within TOLERANCE.
expect_pixel() {
    local file=$1 x=$2 y=$3 want=$4 tol=$5 label=$6 got
    got=$(pixel "$file" "$x" "$y")
    if pixel_near "$got" "$want" "$tol"; then
        pass "$label"
    else
        fail "$label: pixel ($x,$y) is ($got), expected ($want) (see $file)"
        return 1
    fi
}

# expect_not_pixel FILE X Y R,G,B TOLERANCE LABEL: some channel differs by
# more than TOLERANCE.
expect_not_pixel() {
    local file=$1 x=$2 y=$3 want=$4 tol=$5 label=$6 got
    got=$(pixel "$file" "$x" "$y")
    if pixel_near "$got" "$want" "$tol"; then
        fail "$label: pixel ($x,$y) is ($got) (see $file)"
        return 1
    fi
    pass "$label"
}
