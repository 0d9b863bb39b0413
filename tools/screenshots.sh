#!/usr/bin/env bash
# Screenshots of every screen of the real game, with the real media, for review.
#
#   tools/screenshots.sh [OUTPUT_FOLDER]      (default: shots/)
#
# Run from the repository root. Uses build/quorvelle (built if missing; another
# binary can be named with QUORVELLE=...). The game always runs on a private
# Xvfb, so no keys are typed into your desktop. The pages and level 1 come
# straight from media/; the screens that need a long walk (level 2, the death
# screen, the ending and the results) are reached through tiny made-up levels
# that use the real pictures.
set -u

if [ -z "${QUORVELLE_SCREENSHOTS_XVFB:-}" ]; then
    export QUORVELLE_SCREENSHOTS_XVFB=1
    exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi

REPO=$(pwd)
OUT=$(realpath -m "${1:-shots}")
BIN=${QUORVELLE:-$REPO/build/quorvelle}
if [ ! -x "$BIN" ]; then
    cmake -S "$REPO" -B "$REPO/build" -DCMAKE_BUILD_TYPE=Release >/dev/null &&
        cmake --build "$REPO/build" -j2 --target quorvelle >/dev/null || exit 1
fi
mkdir -p "$OUT"

# The end-to-end helpers: scratch folder, start/stop, keys, capture.
# (wm_delete is not needed here.)
set -- "$BIN" /bin/true
source "$REPO/tests/e2e/lib.sh"

saved=()
save() {
    capture "$WIN" "$OUT/$1.png"
    saved+=("$OUT/$1.png")
}

# run_in DIR: starts the game in DIR and waits for its window.
run_in() {
    start_game "$1"
    if ! WIN=$(wait_window Quorvelle); then
        fail "the game did not open its window in $1"
        return 1
    fi
    focus "$WIN"
    sleep 0.5
}

# through_pages [PREFIX]: Space from the title to level 1, saving each page
# when PREFIX is given.
through_pages() {
    local page
    for page in title story1 story2 controls; do
        [ -n "${1:-}" ] && save "$1$page"
        press space
    done
    sleep 0.4
}

quit() {
    press Escape
    wait_exit 5 || stop_game
}

# A game folder with the real pictures and sounds and the given level files.
# custom_game NAME LEVEL...: LEVEL is a file in $WORK or a name in media/data.
custom_game() {
    local dir=$WORK/$1 level
    shift
    make_game_dir "$dir"
    : >"$dir/media/data/levels.txt"
    for level in "$@"; do
        if [ -f "$WORK/$level" ]; then cp "$WORK/$level" "$dir/media/data/"; else cp "$REPO/media/data/$level" "$dir/media/data/"; fi
        printf '%s\n' "$level" >>"$dir/media/data/levels.txt"
    done
    echo "$dir"
}

HERO='rgb(255,0,0)' PIT='rgb(128,128,128)' BRAIN='rgb(255,0,255)' GHOST='rgb(0,255,0)'
# The hero with a pit right below him.
make_level "$WORK/drop.png" 5 4 "1,1,$HERO" "1,2,$PIT"
# The hero, the brain to his right, and three ghosts close by, all clear of
# the heads-up panel in the top-left corner.
make_level "$WORK/ghosts.png" 9 7 "2,3,$HERO" "3,3,$BRAIN" "5,5,$GHOST" "2,6,$GHOST" "6,2,$GHOST"

# 1. The pages and level 1, from the shipped media.
if run_in "$REPO"; then
    through_pages 0-
    save 1-level1-start
    # The sign stands three tiles to the right of the hero.
    hold Right 1.2
    press space
    sleep 0.3
    save 2-level1-sign
    quit
fi

# 2. The start of level 2 (underground): drop out of a one-tile first level.
if run_in "$(custom_game level2 drop.png level2.png)"; then
    through_pages
    hold Down 0.3
    sleep 2.2
    save 3-level2-start
    quit
fi

# 3. Ghosts chasing the hero once he has the brain, then the death screen.
if run_in "$(custom_game ghosts ghosts.png)"; then
    through_pages
    hold Right 0.4
    sleep 0.5
    save 4-ghosts-chasing
    sleep 6
    save 5-death
    quit
fi

# 4. The ending verse and the results, after falling out of the last level.
if run_in "$(custom_game ending drop.png)"; then
    through_pages
    hold Down 0.3
    sleep 2.2
    save 6-ending
    press space
    sleep 1
    save 7-results
    quit
fi

# 5. The top of every shipped level with the camera at the top and the heads-up
# panel as wide as a full run makes it there: a made-up first level hands the
# hero the brain (so his keys stay plain) and one heart for every heart of the
# shipped levels up to that one, then drops him into it; he walks up as far as
# he can. Level 1 must come first to be the surface, so it shows the start panel
# and its first heart, taken on the way.
if run_in "$REPO"; then
    through_pages
    hold Down 0.6
    hold Right 0.2
    hold Up 1.5
    save 10-level1-top
    quit
fi
hearts=0
level=0
while read -r name; do
    level=$((level + 1))
    stem=${name%.png}
    hearts=$((hearts + $(grep -v '^;' "$REPO/media/src/levels/$stem.txt" | grep -o H | wc -l)))
    [ "$level" -eq 1 ] && continue
    specs=("1,1,$HERO" "2,1,$BRAIN")
    for ((i = 0; i < hearts; i++)); do specs+=("$((i + 3)),1,rgb(0,0,255)"); done
    # A wall stops him past the last heart, over the pit.
    specs+=("$((hearts + 4)),1,rgb(0,0,0)" "$((hearts + 3)),2,$PIT")
    make_level "$WORK/hearts$hearts.png" $((hearts + 5)) 4 "${specs[@]}"
    if run_in "$(custom_game "top$level" "hearts$hearts.png" "$name")"; then
        through_pages
        ms=$(((hearts + 3) * 16 * 1000 / 60 + 300))  # 16 frames a tile at 60 a second
        hold Right "$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))"
        hold Down 0.3
        sleep 1.8
        hold Up 1.5
        save "10-level$level-top"
        quit
    fi
done <"$REPO/media/data/levels.txt"

# 6. The box shown when the levels cannot be loaded.
BOXGAME=$WORK/nolevels
make_game_dir "$BOXGAME"
start_game "$BOXGAME"
if WIN=$(wait_window 'Division by Zero!! Oh noez'); then
    sleep 0.5
    save 8-error-box
    WIN=$(xdotool search --onlyvisible --name '^Quorvelle$' | head -1) && save 9-window-behind-error-box
    focus "$WIN"
    press Return
    wait_exit 5 || stop_game
else
    fail "no error box"
fi

printf '%s\n' "${saved[@]}"
finish
