# A good guest among other programs: keys typed into another window never
# reach the game, losing the focus during play pauses it, and nothing moves or
# counts while it is paused. A clock window stands in for the other program.
source "$(dirname "$0")/lib.sh"

xclock -geometry 100x100+0+0 2>/dev/null &
CLOCK_PID=$!
trap 'cleanup; kill "$CLOCK_PID" 2>/dev/null' EXIT
CLOCK=
for _ in $(seq 50); do
    CLOCK=$(xdotool search --onlyvisible --name '^xclock$' 2>/dev/null | head -1) && [ -n "$CLOCK" ] && break
    sleep 0.1
done
[ -n "$CLOCK" ] || { fail "no clock window to type into"; finish; }

# same_picture LABEL A B: the two captures are equal pixel for pixel.
same_picture() {
    local diff
    diff=$(compare -metric AE "$2" "$3" null: 2>&1)
    [ "$diff" = 0 ] && pass "$1" || fail "$1: $diff pixels differ ($2, $3)"
}

# other_picture LABEL A B: the two captures differ.
other_picture() {
    local diff
    diff=$(compare -metric AE "$2" "$3" null: 2>&1)
    [ "$diff" != 0 ] && pass "$1" || fail "$1: $2 and $3 are the same"
}

# crop FILE GEOMETRY: FILE cut down to GEOMETRY (WxH+X+Y), as FILE-crop.png.
crop() { convert "$1" -crop "$2" +repage "${1%.png}-crop.png"; }

# to_play WINDOW: Space from the title through the story pages and controls.
to_play() {
    focus "$1"
    for _ in 1 2 3 4; do press space; done
    sleep 0.2
}

# open_game LABEL: starts the game in $GAME and sets WIN; false if no window.
open_game() {
    start_game "$GAME"
    if ! WIN=$(wait_window Quorvelle); then
        fail "$1: no game window"
        stop_game
        return 1
    fi
    focus "$WIN"
    sleep 0.3
}

# expect_quiet_stderr LABEL: nothing on standard error but SFML's notice that
# this display cannot set vertical sync.
expect_quiet_stderr() {
    local other
    other=$(grep -v '^Setting vertical sync not supported$' "$GAME_ERR")
    [ -z "$other" ] && pass "$1: standard error quiet" || fail "$1: standard error says: $other"
}

GAME=$WORK/game
make_game_dir "$GAME"

# ---- keys typed into another window -------------------------------------------
# The hero with a heart to his right (walking right takes it) and a sign below
# (Space opens it).
make_level "$GAME/media/data/one.png" 6 4 '1,1,rgb(255,0,0)' '2,1,rgb(0,0,255)' '1,2,rgb(128,64,0)'
printf 'one.png\n' >"$GAME/media/data/levels.txt"

if open_game "keys elsewhere"; then
    capture "$WIN" "$WORK/title.png"
    focus "$CLOCK"
    hold space 0.3
    press s
    hold Right 0.4
    press p
    capture "$WIN" "$WORK/title-after.png"
    same_picture "title: Space, S, P and arrows typed elsewhere change nothing" "$WORK/title.png" \
        "$WORK/title-after.png"

    to_play "$WIN"
    capture "$WIN" "$WORK/play.png"
    focus "$CLOCK"
    sleep 0.3
    capture "$WIN" "$WORK/paused.png"
    other_picture "play: the pause shows when the focus moves away" "$WORK/play.png" "$WORK/paused.png"
    # Outside the panel the level shows at half brightness.
    IFS=, read -r r g b <<<"$(pixel "$WORK/play.png" 600 460)"
    expect_pixel "$WORK/paused.png" 600 460 "$((r * 127 / 255)),$((g * 127 / 255)),$((b * 127 / 255))" 3 \
        "play: the paused frame shows the level dimmed"

    xdotool keydown Right Up space
    sleep 0.5
    press s
    press p
    xdotool keyup Right Up space
    sleep 0.2
    capture "$WIN" "$WORK/paused-after.png"
    same_picture "paused: arrows, Space, S and P typed elsewhere change nothing" "$WORK/paused.png" \
        "$WORK/paused-after.png"

    focus "$WIN"
    sleep 0.3
    capture "$WIN" "$WORK/paused-back.png"
    same_picture "back in the window: still paused" "$WORK/paused.png" "$WORK/paused-back.png"
    press p
    sleep 0.2
    capture "$WIN" "$WORK/resumed.png"
    same_picture "P resumes play as it stood: no step taken, heart and sign untouched, sound on" \
        "$WORK/play.png" "$WORK/resumed.png"
    # The keys do reach the game now: S switches the sound icon.
    press s
    capture "$WIN" "$WORK/muted.png"
    other_picture "in the window S switches the sound" "$WORK/resumed.png" "$WORK/muted.png"
    press Escape
    expect_exit 0 "keys elsewhere: Escape quits"
    expect_quiet_stderr "keys elsewhere"
fi

# ---- a chasing ghost while the player is away ------------------------------------
# The brain right of the hero; a ghost below that chases once he has it and
# reaches him a second or so later. They keep clear of the heads-up panel.
make_level "$GAME/media/data/one.png" 8 8 '1,3,rgb(255,0,0)' '2,3,rgb(255,0,255)' '3,7,rgb(0,255,0)'
HUD=216x64+0+0  # the heads-up panel: sound icon and three hearts

if open_game "ghost"; then
    to_play "$WIN"
    capture "$WIN" "$WORK/ghost-start.png"
    crop "$WORK/ghost-start.png" "$HUD"
    xdotool keydown Right
    sleep 0.35
    xdotool keyup Right
    focus "$CLOCK"  # the brain is taken: the ghost has begun to chase
    sleep 0.2
    capture "$WIN" "$WORK/away-0s.png"
    sleep 2
    capture "$WIN" "$WORK/away-2s.png"
    same_picture "2 s away: the ghost has not moved, the hero's hearts are all there" "$WORK/away-0s.png" \
        "$WORK/away-2s.png"

    focus "$WIN"
    sleep 0.3  # the game has seen the focus come back
    press p
    capture "$WIN" "$WORK/ghost-resumed.png"
    other_picture "P resumes" "$WORK/away-2s.png" "$WORK/ghost-resumed.png"
    crop "$WORK/ghost-resumed.png" "$HUD"
    same_picture "after the pause the hero still has three hearts" "$WORK/ghost-start-crop.png" \
        "$WORK/ghost-resumed-crop.png"
    sleep 2.5
    capture "$WIN" "$WORK/ghost-caught.png"
    crop "$WORK/ghost-caught.png" "$HUD"
    other_picture "playing on, the ghost reaches him and takes a heart" "$WORK/ghost-start-crop.png" \
        "$WORK/ghost-caught-crop.png"
    press Escape
    expect_exit 0 "ghost: Escape quits"
fi

# ---- the play time leaves the pause out ---------------------------------------------
# The hero right above a pit: holding Down from the start he falls at once, and
# the fall (1.5 s) ends the game. The results show "0 minutes 1 seconds".
make_level "$GAME/media/data/one.png" 3 3 '0,0,rgb(255,0,0)' '0,1,rgb(128,128,128)'
TIME_ROW=624x16+16+224  # "Time Taken: ..." on the results screen

# results_after_fall NAME PAUSE: plays the fall, away from the window for
# PAUSE seconds (none when 0) in the middle of it, and captures the results.
results_after_fall() {
    local name=$1 away=$2
    open_game "$name" || return 1
    for _ in 1 2 3; do press space; done
    xdotool keydown Down
    press space
    if [ "$away" != 0 ]; then
        sleep 0.4
        focus "$CLOCK"
        xdotool keyup Down
        sleep "$away"
        focus "$WIN"
        sleep 0.3
        press p
    fi
    sleep 2.2
    xdotool keyup Down
    press space  # the ending verse: on to the results
    sleep 1
    capture "$WIN" "$WORK/$name.png"
    crop "$WORK/$name.png" "$TIME_ROW"
    press Escape
    expect_exit 0 "$name: Escape quits"
}

results_after_fall results-plain 0 && results_after_fall results-paused 4 &&
    same_picture "4 s away in the middle of the fall leave the play time as it was" \
        "$WORK/results-plain-crop.png" "$WORK/results-paused-crop.png"

finish
