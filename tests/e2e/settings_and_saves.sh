# What the player chooses, the game remembers: S and the key bindings in
# settings.ini, a run quit in the middle offered again on the title screen,
# and the save gone once the game is finished. Pictures are colour cards.
source "$(dirname "$0")/lib.sh"

GFX=$WORK/gfx
mkdir -p "$GFX"
card() { convert -size "$2" "xc:$3" -alpha on "PNG32:$GFX/$1"; }
TITLE=200,60,60
FLOOR=40,40,200
SOUND_ON=0,255,0
SOUND_OFF=255,0,0
HEART=255,0,255
ENDING=200,200,60
RESULTS=60,200,200
TEXT=255,255,255
card title.png 640x480 "rgb($TITLE)"
card story1.png 640x480 'rgb(60,200,60)'
card story2.png 640x480 'rgb(255,255,255)'
card gamefinished.png 640x480 "rgb($ENDING)"
card win.png 640x480 "rgb($RESULTS)"
card win_hasbrain.png 640x480 "rgb($RESULTS)"
card grass.png 64x64 "rgb($FLOOR)"
card undergrass.png 64x64 "rgb($FLOOR)"
card sound_on.png 40x40 "rgb($SOUND_ON)"
card sound_off.png 40x40 "rgb($SOUND_OFF)"
card heart.png 48x48 "rgb($HEART)"
card heart_fade.png 48x48 'rgb(100,100,100)'
card font.png 256x256 "rgb($TEXT)"

# Level 1: a heart and the brain right of the hero (with the brain his keys
# are not shuffled on level 2); above him a row of bricks that stops him level
# with the pits on the left. Level 2: a pit below the hero.
GAME=$WORK/game
make_game_dir "$GAME" "$GFX"
BRICKS=()
for c in 0 1 2 3 4 5 6; do BRICKS+=("$c,0,rgb(0,0,0)"); done
make_level "$GAME/media/data/one.png" 7 3 "${BRICKS[@]}" '3,2,rgb(255,0,0)' '4,2,rgb(0,0,255)' '5,2,rgb(255,0,255)' \
    '0,1,rgb(128,128,128)' '1,1,rgb(128,128,128)'
make_level "$GAME/media/data/two.png" 5 4 '1,1,rgb(255,0,0)' '1,2,rgb(128,128,128)'
printf 'one.png\ntwo.png\n' >"$GAME/media/data/levels.txt"

# One home for all three runs.
export GAME_CONFIG=$WORK/home/config GAME_DATA=$WORK/home/data
SETTINGS=$GAME_CONFIG/quorvelle/settings.ini
RUN=$GAME_DATA/quorvelle/run.ini
mkdir -p "$GAME_CONFIG/quorvelle"
printf '# my keys\n[keys]\nleft = A\nfuture_action = Q\n' >"$SETTINGS"

# The C of "C continue at level 2" in the title's bottom line (where the
# line without a saved run has a space).
CONTINUE_X=300 CONTINUE_Y=468

shot() {
    SHOT=$WORK/$1.png
    capture "$WIN" "$SHOT"
}

open_game() {
    start_game "$GAME"
    if ! WIN=$(wait_window Quorvelle); then
        fail "no game window"
        finish
    fi
    focus "$WIN"
    sleep 0.3
}

# ---- run 1: mute, take the heart, walk left on A into the pit, quit on level 2
open_game
shot title-first
expect_pixel "$SHOT" $CONTINUE_X $CONTINUE_Y "$TITLE" 2 "first start: no saved run offered"
press s
for _ in 1 2 3 4; do press space; done
hold Right 0.6
shot level1
expect_pixel "$SHOT" 204 20 "$HEART" 2 "level 1: the heart taken gives a fourth heart"
hold Up 1.0
hold a 2.0
sleep 2
shot level2
expect_pixel "$SHOT" 600 300 "$FLOOR" 2 "A bound to left walked the hero into the pit: level 2"
expect_pixel "$SHOT" 20 20 "$SOUND_OFF" 2 "level 2: sound off"
xdotool key Escape
expect_exit 0 "quit during play"

if grep -qx 'sound = off' "$SETTINGS" && grep -qx '# my keys' "$SETTINGS" &&
    grep -qx 'future_action = Q' "$SETTINGS" && grep -qx 'left = A' "$SETTINGS"; then
    pass "settings.ini holds sound = off, and the player's own lines are kept"
else
    fail "settings.ini after S: $(cat "$SETTINGS")"
fi
grep -q "line 4: unknown action 'future_action'" "$GAME_ERR" &&
    pass "an unknown action is reported with its line" || fail "no warning for future_action: $(cat "$GAME_ERR")"
if grep -qx 'level = 2' "$RUN" && grep -qx 'max_health = 4' "$RUN" && grep -qx 'health = 4' "$RUN" &&
    grep -qx 'brain = 1' "$RUN" && grep -qx 'marks = 256 90' "$RUN"; then
    pass "run.ini keeps level 2 with four hearts, the brain and the heart's mark"
else
    fail "run.ini after the quit: $(cat "$RUN" 2>&1)"
fi

# ---- run 2: the sound stays off; C continues on level 2; finishing removes the save
open_game
shot title-save
expect_pixel "$SHOT" $CONTINUE_X $CONTINUE_Y "$TEXT" 2 "title: the saved run is offered"
press c
shot continued
expect_pixel "$SHOT" 600 300 "$FLOOR" 2 "C: play goes on"
expect_pixel "$SHOT" 204 20 "$HEART" 2 "continued: four hearts, as when level 2 was entered"
expect_pixel "$SHOT" 20 20 "$SOUND_OFF" 2 "the next start remembers the sound off"
hold Down 0.3
sleep 2
shot ending
expect_pixel "$SHOT" 600 300 "$ENDING" 2 "level 2 was the last: the ending"
press space
shot results
expect_pixel "$SHOT" 600 300 "$RESULTS" 2 "results screen"
[ ! -e "$RUN" ] && pass "the results screen removed the save" || fail "run.ini still there after the results"
xdotool key Escape
expect_exit 0 "quit on the results"
[ ! -e "$RUN" ] && pass "quitting on the results saves nothing" || fail "run.ini written after the results"

# ---- run 3: nothing offered any more; a folder where the settings were is reported
rm "$SETTINGS"
mkdir "$SETTINGS"
open_game
shot title-after
expect_pixel "$SHOT" $CONTINUE_X $CONTINUE_Y "$TITLE" 2 "after finishing: no saved run offered"
press s
xdotool key Escape
expect_exit 0 "quit with a folder in place of the settings"
grep -q "$SETTINGS: is a folder, not a file" "$GAME_ERR" &&
    pass "the folder in place of settings.ini is named on standard error" ||
    fail "no warning for the folder: $(cat "$GAME_ERR")"
[ -d "$SETTINGS" ] && [ -z "$(ls -A "$SETTINGS")" ] && pass "the folder is left alone" || fail "the folder was touched"

# ---- runs 4 and 5: fullscreen switched on with F11 is how the next start opens
rmdir "$SETTINGS"
window_size() { xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
SCREEN=$(xdotool getdisplaygeometry | tr ' ' x)
open_game
xdotool key F11
sleep 0.8
grep -qx 'fullscreen = on' "$SETTINGS" && pass "F11 writes fullscreen = on" || fail "after F11: $(cat "$SETTINGS")"
WIN=$(xdotool search --onlyvisible --name '^Quorvelle$' | head -1)
focus "$WIN"
xdotool key Escape
expect_exit 0 "quit in fullscreen"
open_game
[ "$(window_size "$WIN")" = "$SCREEN" ] && pass "the next start opens fullscreen ($SCREEN)" ||
    fail "the next start is $(window_size "$WIN"), not fullscreen $SCREEN"
xdotool key Escape
expect_exit 0 "quit"
start_game "$GAME" --scale 1
WIN=$(wait_window Quorvelle) || fail "no window with --scale 1"
[ "$(window_size "$WIN")" = 640x480 ] && pass "--scale 1 wins over the file for its run" ||
    fail "--scale 1 opened $(window_size "$WIN")"
focus "$WIN"
xdotool key Escape
expect_exit 0 "quit"
grep -qx 'fullscreen = on' "$SETTINGS" && pass "the command line wrote nothing" || fail "settings after --scale 1: $(cat "$SETTINGS")"

finish
