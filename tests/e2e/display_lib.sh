# For e2e scripts that need a screen of a known size: sourced before lib.sh,
# which then runs on that display.

# own_display WxH: starts an Xvfb of that size and points DISPLAY at it. The
# caller kills "${XVFB_PIDS[@]}" on exit.
XVFB_PIDS=()
own_display() {
    local fd_file
    fd_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp -noreset 3>"$fd_file" 2>/dev/null &
    XVFB_PIDS+=($!)
    local i
    for i in $(seq 100); do
        [ -s "$fd_file" ] && break
        sleep 0.05
    done
    if [ ! -s "$fd_file" ]; then
        echo "FAIL: could not start an X server of $1" >&2
        exit 1
    fi
    export DISPLAY=:$(head -n1 "$fd_file")
    rm -f "$fd_file"
}
