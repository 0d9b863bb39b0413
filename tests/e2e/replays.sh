# Every run is recorded: play a few levels by keys, quit, and the recording
# in replays/ checks out; a byte changed in its inputs fails the check at a
# frame; a cut or junk file is refused with one message. On the shipped media.
source "$(dirname "$0")/lib.sh"

GAME=$WORK/game
mkdir -p "$GAME"
ln -sfn "$REPO/media" "$GAME/media"
export GAME_DATA=$WORK/data
RUNS=0

# ---- play, then quit ------------------------------------------------------
start_game "$GAME"
if ! WIN=$(wait_window Quorvelle); then
    fail "no game window"
    finish
fi
focus "$WIN"
for page in 1 2 3 4; do press space; done
hold Left 0.6
hold Up 0.5
press space
hold Right 0.8
hold Down 0.4
press p
sleep 0.3
press p
hold Left 0.3
xdotool key Escape
expect_exit 0 "quit during play"

LAST=$GAME_DATA/quorvelle/replays/last.qrec
if [ ! -s "$LAST" ]; then
    fail "no recording at $LAST"
    finish
fi
size=$(stat -c %s "$LAST")
pass "the run was recorded ($size bytes)"

check() { (cd "$GAME" && "$QUORVELLE" --replay "$1" --check >"$WORK/check.out" 2>"$WORK/check.err"); }

if ! check "$LAST"; then
    fail "--check: $(cat "$WORK/check.err")"
elif grep -q "level 1, hero at" "$WORK/check.out"; then
    pass "--check agrees with the recording: $(cat "$WORK/check.out")"
else
    fail "the recorded run never reached level 1: $(cat "$WORK/check.out")"
fi

# ---- a byte changed in the input stream ------------------------------------
# The input stream is the third block from the end: the last bytes are the
# checks' block and the clock's block before it. Change the first run's bits.
python3 - "$LAST" "$WORK/changed.qrec" <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], 'rb').read())
# Walk the blocks back from the end: each is a 4-byte length then its bytes.
def blocks(data):
    # the header is parsed forwards: magic 8, format 2, rules 2, 3 texts, hashes...
    at = 8 + 4
    def text(at): return at + 1 + data[at]
    at = text(at); at = text(at); at += 16; at = text(at); at += 1
    at += 4 + struct.unpack_from('<I', data, at)[0]
    at += 4 + 4 + 4 + (4 * 4 + 1 + 4 * 4 + 8) + 4
    return at
inputs = blocks(data)
length = struct.unpack_from('<I', data, inputs)[0]
assert length >= 3, length
# the first run's count, then its bits: flip a direction bit of its bits
count_end = inputs + 4
while data[count_end] & 0x80: count_end += 1
data[count_end + 1] ^= 0x01
open(sys.argv[2], 'wb').write(data)
PY
if check "$WORK/changed.qrec"; then
    fail "a changed input byte still passed the check"
elif grep -q "frame [0-9]" "$WORK/check.err"; then
    pass "a changed input byte fails at a frame: $(cat "$WORK/check.err")"
else
    fail "the failed check names no frame: $(cat "$WORK/check.err")"
fi

# ---- bad files -------------------------------------------------------------
head -c $((size / 2)) "$LAST" >"$WORK/cut.qrec"
printf 'this is not a recording at all\n' >"$WORK/junk.qrec"
for bad in cut junk; do
    check "$WORK/$bad.qrec"
    rc=$?
    lines=$(wc -l <"$WORK/check.err")
    if [ "$rc" = 1 ] && [ "$lines" = 1 ]; then
        pass "$bad file: exit 1, $(cat "$WORK/check.err")"
    else
        fail "$bad file: exit $rc with $lines lines: $(cat "$WORK/check.err")"
    fi
done
check "$WORK/missing.qrec"
[ $? = 1 ] && pass "a missing file: exit 1" || fail "a missing file: not exit 1"

# ---- records: none until a run is finished -------------------------------
if (cd "$GAME" && "$QUORVELLE" --records) | grep -q "^No records yet"; then
    pass "--records: none after an unfinished run"
else
    fail "--records after an unfinished run: $(cd "$GAME" && "$QUORVELLE" --records 2>&1)"
fi

# ---- playing one in the window: pause, one frame, speed ------------------
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
start_game "$GAME" --replay "$REPO/media/demos/demo-2.qrec"
if ! WIN=$(wait_window Quorvelle); then
    fail "--replay opened no window"
else
    focus "$WIN"
    sleep 1
    press 4  # past the pages, into play, where every frame moves
    sleep 4
    press p
    sleep 0.3
    capture "$WIN" "$WORK/paused1.png"
    sleep 0.5
    capture "$WIN" "$WORK/paused2.png"
    # A few single frames: in one alone the hero may be standing still.
    for step in 1 2 3 4; do press n; done
    capture "$WIN" "$WORK/stepped.png"
    if same "$WORK/paused1.png" "$WORK/paused2.png" && ! same "$WORK/paused2.png" "$WORK/stepped.png"; then
        pass "--replay: P holds the picture, N steps frames"
    else
        same "$WORK/paused1.png" "$WORK/paused2.png" || fail "--replay: the picture moves while paused"
        same "$WORK/paused2.png" "$WORK/stepped.png" && fail "--replay: N does not step a frame"
    fi
    press p
    sleep 0.5
    xdotool key Escape
    expect_exit 0 "--replay ends on Escape"
fi

finish
