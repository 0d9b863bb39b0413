# The level author's way in: --level plays a painted level at once and
# rebuilds it when it is saved again; --levels plays a pack from the title to
# the results with the signs' own words; --start opens a pack's level N; a pack
# is also found by name in the data folder. The pictures are plain colour
# cards so that every screen and floor can be told apart by a few pixels.
source "$(dirname "$0")/lib.sh"

# ---- fixture pictures -----------------------------------------------------------
GFX=$WORK/gfx
mkdir -p "$GFX"
card() { convert -size "$2" "xc:$3" -alpha on "PNG32:$GFX/$1"; }
TITLE=200,60,60
FLOOR=40,40,200        # the surface floor
UNDER=40,160,40        # the underground floor
BRICK=250,250,0
ENDING=200,200,60
RESULTS=60,200,200
LOSE=120,0,120
TEXT=255,255,255       # every glyph of the font card is a solid white square
card title.png 640x480 "rgb($TITLE)"
card story1.png 640x480 'rgb(60,200,60)'
card story2.png 640x480 'rgb(255,255,255)'
card gamefinished.png 640x480 "rgb($ENDING)"
card win.png 640x480 "rgb($RESULTS)"
card win_hasbrain.png 640x480 "rgb($RESULTS)"
card lose.png 640x480 "rgb($LOSE)"
card grass.png 64x64 "rgb($FLOOR)"
card undergrass.png 64x64 "rgb($UNDER)"
card brick.png 64x64 "rgb($BRICK)"
card font.png 256x256 "rgb($TEXT)"

GAME=$WORK/game
make_game_dir "$GAME" "$GFX"

shot() {
    SHOT=$WORK/$1.png
    capture "$WIN" "$SHOT"
}

# ---- --level: play at once, reload on save ---------------------------------------
# The hero at tile (1,1), a pit below him; floor everywhere else.
ART=$WORK/art
mkdir -p "$ART"
make_level "$ART/mine.png" 5 4 '1,1,rgb(255,0,0)' '1,2,rgb(128,128,128)'

start_game "$GAME" --level "$ART/mine.png"
if ! WIN=$(wait_window Quorvelle); then
    fail "--level: no game window"
    finish
fi
focus "$WIN"
sleep 0.3
shot level-first
expect_pixel "$SHOT" 600 300 "$FLOOR" 2 "--level: play in the first frames, not the title"
expect_pixel "$SHOT" 220 80 "$FLOOR" 2 "--level: floor where the wall will be painted"

# Saved in place, as a paint program does: a wall block at tile (3,1).
make_level "$ART/mine.png" 5 4 '1,1,rgb(255,0,0)' '1,2,rgb(128,128,128)' '3,1,rgb(0,0,0)'
sleep 1
shot level-saved
expect_pixel "$SHOT" 220 80 "$BRICK" 2 "--level: the saved wall is drawn within a second"
expect_pixel "$SHOT" 600 300 "$FLOOR" 2 "--level: still playing after the reload (no death screen)"

# A broken save: the old level plays on, with a notice strip at the bottom.
echo "half a picture" >"$ART/mine.png"
sleep 1
shot level-broken
if game_running; then pass "--level: a broken save does not end the game"; else fail "--level: a broken save ended the game"; fi
expect_pixel "$SHOT" 220 80 "$BRICK" 2 "--level: the old level plays on after a broken save"
expect_not_pixel "$SHOT" 600 470 "$FLOOR" 2 "--level: a notice at the bottom"
grep -q "not reloaded, the old level plays on: Could not load level file: $ART/mine.png" "$GAME_ERR" &&
    pass "--level: the notice on standard error names the file" || fail "--level: no notice on standard error"

# The next save is tried again.
make_level "$ART/mine.png" 5 4 '1,1,rgb(255,0,0)' '1,2,rgb(128,128,128)'
sleep 1
shot level-fixed
expect_pixel "$SHOT" 220 80 "$FLOOR" 2 "--level: the next good save is taken"
expect_pixel "$SHOT" 600 470 "$FLOOR" 2 "--level: the notice is gone"

# The pit ends the run on the results, with no verse between.
hold Down 0.3
sleep 2
shot level-results
expect_pixel "$SHOT" 600 300 "$RESULTS" 2 "--level: the pit ends the run on the results screen"
press Escape
expect_exit 0 "--level: Escape"

# ---- --levels: a two-level pack, title to results ------------------------------------
# Each level: a sign at (1,0), the hero below it, the pit below him. On the
# first the brain lies on his way down, so that his keys are not shuffled on
# the second.
PACK=$WORK/pack
mkdir -p "$PACK"
make_level "$PACK/one.png" 5 4 '1,0,rgb(128,64,0)' '1,1,rgb(255,0,0)' '1,2,rgb(255,0,255)' '1,3,rgb(128,128,128)'
make_level "$PACK/two.png" 5 4 '1,0,rgb(128,64,0)' '1,1,rgb(255,0,0)' '1,2,rgb(128,128,128)'
printf 'one.png\ntwo.png\n' >"$PACK/levels.txt"
printf 'A A\n' >"$PACK/one.txt"       # a glyph, a gap, a glyph
printf 'A\xc3\xa9\n' >"$PACK/two.txt"  # two glyphs: the letter the font lacks shows as '?'

# read_sign LABEL FIRST SECOND THIRD: opens the sign and checks the first
# three glyph cells of its text (y for a glyph, n for a gap), then closes it.
read_sign() {
    local label=$1 cell x
    press space
    shot "sign-$label"
    x=96
    for cell in "$2" "$3" "$4"; do
        if [ "$cell" = y ]; then
            expect_pixel "$SHOT" "$x" 96 "$TEXT" 2 "$label: a glyph at x $x"
        else
            expect_not_pixel "$SHOT" "$x" 96 "$TEXT" 2 "$label: a gap at x $x"
        fi
        x=$((x + 32))
    done
    press space
}

start_game "$GAME" --levels "$PACK"
if ! WIN=$(wait_window Quorvelle); then
    fail "--levels: no game window"
    finish
fi
focus "$WIN"
sleep 0.3
shot pack-title
expect_pixel "$SHOT" 600 300 "$TITLE" 2 "--levels: the pack begins at the title"
press space
press space
press space
press space
shot pack-one
expect_pixel "$SHOT" 600 300 "$FLOOR" 2 "--levels: level 1 on the surface floor"
read_sign "level 1 sign from one.txt" y n y
hold Down 0.5
sleep 2
shot pack-two
expect_pixel "$SHOT" 600 300 "$UNDER" 2 "--levels: level 2 underground"
read_sign "level 2 sign from two.txt" y y n
hold Down 0.3
sleep 2
shot pack-ending
expect_pixel "$SHOT" 600 300 "$ENDING" 2 "--levels: the ending verse after the pack's last level"
press space
shot pack-results
expect_pixel "$SHOT" 600 300 "$RESULTS" 2 "--levels: the results screen"
press Escape
expect_exit 0 "--levels: Escape"

# ---- --start, by path and by name ----------------------------------------------------
for how in path name; do
    if [ $how = path ]; then
        start_game "$GAME" --levels "$PACK" --start 2
    else
        mkdir -p "$WORK/data/quorvelle/packs"
        cp -r "$PACK" "$WORK/data/quorvelle/packs/mypack"
        GAME_DATA=$WORK/data start_game "$GAME" --levels mypack --start 2
    fi
    if ! WIN=$(wait_window Quorvelle); then
        fail "--start 2 ($how): no game window"
        continue
    fi
    focus "$WIN"
    sleep 0.3
    shot "start-$how"
    expect_pixel "$SHOT" 600 300 "$UNDER" 2 "--start 2 ($how): straight into level 2, its floor as in the pack"
    read_sign "--start 2 ($how)" y y n
    press Escape
    expect_exit 0 "--start 2 ($how): Escape"
done

# ---- bad command lines ----------------------------------------------------------------
start_game "$GAME" --levels "$PACK" --start 3
expect_exit 2 "--start past the pack's last level"
grep -q "Usage: quorvelle" "$GAME_ERR" && pass "--start 3: usage on standard error" || fail "--start 3: no usage"
start_game "$GAME" --start 1
expect_exit 2 "--start without --levels"

finish
