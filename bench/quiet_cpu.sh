#!/usr/bin/env bash
# How much of a core the real game uses while nothing moves: on the title
# screen, and paused in play (P), each over QUIET_SECONDS (10 by default),
# read from /proc/PID/stat (user + system time). Play itself is measured
# too, for comparison. The game runs twice: with its music (the default
# music volume) and with the sound off, which stops the music's stream, so
# the two columns show what the music costs. The target while still is at
# most 3% of a core with the music playing; the script exits 1 when a still
# screen misses it.
#
#   bench/quiet_cpu.sh [PATH OF quorvelle]     (from the repository root)
#
# It runs on an X server of its own (tests/with_own_display.sh), with the
# player's files in scratch folders and the sound going nowhere.
set -uo pipefail

if [ -z "${QUIET_OWN_DISPLAY:-}" ]; then
    QUIET_OWN_DISPLAY=1 exec "$(dirname "$0")/../tests/with_own_display.sh" "$0" "$@"
fi

GAME=$(realpath "${1:-build/quorvelle}")
SECONDS_EACH=${QUIET_SECONDS:-10}
TARGET=3
export ALSOFT_CONF=$PWD/tests/alsoft-null.conf

TICKS=$(getconf CLK_TCK)
SETTINGS_DIR=$XDG_CONFIG_HOME/quorvelle

xprop -root -spy >/dev/null 2>&1 &  # keeps the X server from resetting
holder=$!
game=
cleanup() {
    xdotool keyup space p 2>/dev/null
    [ -n "$game" ] && kill "$game" 2>/dev/null
    kill "$holder" 2>/dev/null
    wait 2>/dev/null
}
trap cleanup EXIT

press() {
    xdotool keydown "$1"
    sleep 0.15
    xdotool keyup "$1"
    sleep 0.15
}

# The game's user and system time so far, in clock ticks.
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$game/stat"; }

# measure: prints the share of a core used over SECONDS_EACH, in percent.
measure() {
    sleep 1  # the screen settles
    local before after
    before=$(cpu_ticks)
    sleep "$SECONDS_EACH"
    after=$(cpu_ticks)
    awk -v d=$((after - before)) -v t="$TICKS" -v s="$SECONDS_EACH" 'BEGIN { printf "%.1f", 100 * d / (t * s) }'
}

# session SOUND: starts the game with sound = SOUND and prints the title's,
# play's and the pause's figures, one per line.
session() {
    mkdir -p "$SETTINGS_DIR"
    printf '[game]\nsound = %s\n' "$1" >"$SETTINGS_DIR/settings.ini"
    "$GAME" >"$TMPDIR/game.out" 2>"$TMPDIR/game.err" &
    game=$!
    local window=
    for _ in $(seq 100); do
        window=$(xdotool search --onlyvisible --name '^Quorvelle$' 2>/dev/null | head -n1)
        [ -n "$window" ] && break
        sleep 0.1
    done
    if [ -z "$window" ]; then
        echo "quiet_cpu: the game's window did not appear" >&2
        cat "$TMPDIR/game.err" >&2
        return 1
    fi
    xdotool windowfocus "$window"
    sleep 0.5
    measure; echo
    for _ in 1 2 3 4; do press space; done  # title, two story pages, the controls: play
    measure; echo
    press p
    measure; echo
    kill "$game" 2>/dev/null
    wait "$game" 2>/dev/null
    game=
}

with_music=$(session on) || exit 1
without_music=$(session off) || exit 1

verdict=0
printf '%-18s %16s %16s\n' "" "music on" "sound off"
row() {
    local label=$1 line=$2 still=$3 on off
    on=$(sed -n "${line}p" <<<"$with_music")
    off=$(sed -n "${line}p" <<<"$without_music")
    local note=""
    if [ "$still" = still ]; then
        if awk -v p="$on" -v t="$TARGET" 'BEGIN { exit !(p <= t) }'; then
            note="(still: at most ${TARGET}% met)"
        else
            note="(still: at most ${TARGET}% MISSED)"
            verdict=1
        fi
    fi
    printf '%-18s %9s%% core %9s%% core  %s\n' "$label" "$on" "$off" "$note"
}
row "title screen" 1 still
row "play (standing)" 2 moving
row "paused" 3 still
exit $verdict
