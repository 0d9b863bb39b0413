#!/usr/bin/env bash
# How much of a core the real game uses while nothing moves: on the title
# screen, and paused in play (P), each over QUIET_SECONDS (10 by default),
# read from /proc/PID/stat (user + system time). Play itself is measured
# too, for comparison. The target while still is at most 3% of a core; the
# script exits 1 when a still screen misses it.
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

xprop -root -spy >/dev/null 2>&1 &  # keeps the X server from resetting
holder=$!
"$GAME" >"$TMPDIR/game.out" 2>"$TMPDIR/game.err" &
game=$!
cleanup() {
    xdotool keyup space p 2>/dev/null
    kill "$game" "$holder" 2>/dev/null
    wait "$game" "$holder" 2>/dev/null
}
trap cleanup EXIT

window=
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^Quorvelle$' 2>/dev/null | head -n1)
    [ -n "$window" ] && break
    sleep 0.1
done
if [ -z "$window" ]; then
    echo "quiet_cpu: the game's window did not appear" >&2
    cat "$TMPDIR/game.err" >&2
    exit 1
fi
xdotool windowfocus "$window"
sleep 0.5

press() {
    xdotool keydown "$1"
    sleep 0.15
    xdotool keyup "$1"
    sleep 0.15
}

# The game's user and system time so far, in clock ticks.
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$game/stat"; }

# measure LABEL: prints the share of a core used over SECONDS_EACH, in percent.
measure() {
    sleep 1  # the screen settles
    local before after
    before=$(cpu_ticks)
    sleep "$SECONDS_EACH"
    after=$(cpu_ticks)
    awk -v d=$((after - before)) -v t="$TICKS" -v s="$SECONDS_EACH" 'BEGIN { printf "%.1f", 100 * d / (t * s) }'
}

verdict=0
report() {
    local label=$1 percent=$2 still=$3
    if [ "$still" = still ]; then
        if awk -v p="$percent" -v t="$TARGET" 'BEGIN { exit !(p <= t) }'; then
            printf '%-28s %5s%% of a core (target at most %s%%: met)\n' "$label" "$percent" "$TARGET"
        else
            printf '%-28s %5s%% of a core (target at most %s%%: MISSED)\n' "$label" "$percent" "$TARGET"
            verdict=1
        fi
    else
        printf '%-28s %5s%% of a core\n' "$label" "$percent"
    fi
}

report "title screen" "$(measure)" still
for _ in 1 2 3 4; do press space; done  # title, two story pages, the controls: play
report "play (standing)" "$(measure)" moving
press p
report "paused" "$(measure)" still
exit $verdict
