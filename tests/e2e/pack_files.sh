#!/usr/bin/env bash
# Shared packs from the command line of the real binary, without a window:
# --export-pack writes a pack as one file, --install-pack puts it in the
# player's packs folder, and a refusal ends with 1, its reason on standard
# error and nothing written.
source "$(dirname "$0")/lib.sh"

packs=$XDG_DATA_HOME/quorvelle/packs
file=$WORK/chapelroad.qpack

env -u DISPLAY "$QUORVELLE" --export-pack chapelroad "$file" >"$WORK/out" 2>"$WORK/err"
status=$?
[ "$status" -eq 0 ] && [ -s "$file" ] && pass "--export-pack: a shipped pack written as one file" ||
    fail "--export-pack ended with $status: $(cat "$WORK/err")"

env -u DISPLAY "$QUORVELLE" --install-pack "$file" >"$WORK/out" 2>"$WORK/err"
status=$?
if [ "$status" -eq 0 ] && diff -r "$REPO/media/packs/chapelroad" "$packs/chapelroad" >/dev/null; then
    pass "--install-pack: the pack installed byte for byte"
else
    fail "--install-pack ended with $status: $(cat "$WORK/err")"
fi

"$QUORVELLE" --install-pack "$file" >"$WORK/out" 2>"$WORK/err"
status=$?
[ "$status" -eq 1 ] && grep -q -- "--replace" "$WORK/err" && pass "a pack of the same name: refused, --replace named" ||
    fail "installing over a pack ended with $status: $(cat "$WORK/err")"
"$QUORVELLE" --install-pack "$file" --replace >"$WORK/out" 2>"$WORK/err"
[ $? -eq 0 ] && pass "--replace: installed over it" || fail "--replace: $(cat "$WORK/err")"

before=$(find "$XDG_DATA_HOME" | sort)
printf 'not a zip' >"$WORK/bad.qpack"
"$QUORVELLE" --install-pack "$WORK/bad.qpack" >"$WORK/out" 2>"$WORK/err"
status=$?
if [ "$status" -eq 1 ] && grep -q "cannot install" "$WORK/err" && [ "$(find "$XDG_DATA_HOME" | sort)" = "$before" ]; then
    pass "a file that is no pack: status 1, the reason, nothing written"
else
    fail "a bad file ended with $status: $(cat "$WORK/err")"
fi

"$QUORVELLE" --export-pack nosuch "$WORK/nosuch.qpack" >"$WORK/out" 2>"$WORK/err"
[ $? -eq 1 ] && [ ! -e "$WORK/nosuch.qpack" ] && pass "--export-pack of no pack: status 1" || fail "--export-pack nosuch"
"$QUORVELLE" --replace >"$WORK/out" 2>"$WORK/err"
[ $? -eq 2 ] && pass "--replace alone: a bad command line" || fail "--replace alone"

# A .qpack given alone (a double click) opens the game, which offers it:
# Return installs it and plays it.
GAME_DATA=$WORK/double-click
start_game "$REPO" "$file"
if WIN=$(wait_window Quorvelle); then
    focus "$WIN"
    press Return
    for _ in $(seq 30); do [ -f "$GAME_DATA/quorvelle/packs/chapelroad/levels.txt" ] && break; sleep 0.1; done
    [ -f "$GAME_DATA/quorvelle/packs/chapelroad/levels.txt" ] && game_running &&
        pass "quorvelle FILE.qpack: offered, installed on Return, the game goes on" ||
        fail "quorvelle FILE.qpack: not installed ($(tail -3 "$GAME_ERR"))"
else
    fail "quorvelle FILE.qpack: no window ($(tail -3 "$GAME_ERR"))"
fi
stop_game
unset GAME_DATA

finish
