#!/usr/bin/env bash
# Runs one test program on an X server of its own, with its own scratch and
# settings folders, so that tests run side by side (ctest -j) cannot take each
# other's focus, keys or files:
#   tests/with_own_display.sh PROGRAM ARGS...
# TMPDIR, XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_STATE_HOME point into a fresh folder that is
# removed afterwards (kept when the program fails and KEEP_TEST_DIR is set).
# The exit status is the program's.
set -uo pipefail

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quorvelle-test.XXXXXX") || exit 1
xvfb_pid=
cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mkdir -p "$scratch/tmp" "$scratch/config" "$scratch/data" "$scratch/state"
export TMPDIR=$scratch/tmp XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data XDG_STATE_HOME=$scratch/state

# Xvfb picks a free display itself and writes its number to the descriptor
# given; -noreset keeps it from resetting whenever its last client leaves.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 200); do
    [ -s "$scratch/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
done
if [ ! -s "$scratch/display" ]; then
    echo "with_own_display: could not start an X server" >&2
    cat "$scratch/xvfb.log" >&2
    exit 1
fi
export DISPLAY=:$(head -n1 "$scratch/display")
unset XAUTHORITY

"$@"
