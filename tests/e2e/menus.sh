# The game's own menus in the real window: the options key opens them, the
# volume and a rebound key are written to settings.ini at once and the new
# key walks the hero, Escape goes back to a running title, the pause menu
# saves and quits to a title that offers the run, and the level packs screen
# plays a good pack and refuses one without a hero.
source "$(dirname "$0")/lib.sh"

same_picture() {
    local diff
    diff=$(compare -metric AE "$2" "$3" null: 2>&1)
    [ "$diff" = 0 ] && pass "$1" || fail "$1: $diff pixels differ ($2, $3)"
}
other_picture() {
    local diff
    diff=$(compare -metric AE "$2" "$3" null: 2>&1)
    [ "$diff" != 0 ] && pass "$1" || fail "$1: $2 and $3 are the same"
}
# shot NAME: the window now, as $WORK/NAME.png (in $SHOT).
shot() {
    SHOT=$WORK/$1.png
    capture "$WIN" "$SHOT"
}
# above_bottom_line NAME: the capture NAME without the title's last 16 rows.
above_bottom_line() { convert "$WORK/$1.png" -crop 640x464+0+0 +repage "$WORK/$1-top.png"; }
open_game() {
    start_game "$GAME"
    if ! WIN=$(wait_window Quorvelle); then
        fail "no game window"
        finish
    fi
    focus "$WIN"
    sleep 0.3
}

# The hero in the middle of a wide level, so that a step either way shows.
GAME=$WORK/game
make_game_dir "$GAME"
make_level "$GAME/media/data/one.png" 12 4 '6,1,rgb(255,0,0)'
printf 'one.png\n' >"$GAME/media/data/levels.txt"

export GAME_CONFIG=$WORK/home/config GAME_DATA=$WORK/home/data
SETTINGS=$GAME_CONFIG/quorvelle/settings.ini
PACKS=$GAME_DATA/quorvelle/packs
mkdir -p "$PACKS/good" "$PACKS/nohero"
make_level "$PACKS/good/a.png" 5 4 '1,1,rgb(255,0,0)'
printf 'a.png\n' >"$PACKS/good/levels.txt"
make_level "$PACKS/nohero/a.png" 5 4 '2,2,rgb(0,0,0)'
printf 'a.png\n' >"$PACKS/nohero/levels.txt"

# ---- options: volume and the key for "left"; Escape back to the title ----------
open_game
shot title
press o
shot options
other_picture "O opens the options" "$WORK/title.png" "$SHOT"
press Down
for _ in 1 2 3; do press Left; done
grep -qx 'volume = 70' "$SETTINGS" && pass "the volume is written at once" || fail "after the volume: $(cat "$SETTINGS" 2>&1)"
for _ in 1 2 3; do press Down; done
press Return
for _ in 1 2; do press Down; done
press Return
press a
grep -qx 'left = A' "$SETTINGS" && pass "left = A is written at once" || fail "after the key: $(cat "$SETTINGS" 2>&1)"
press Escape
press Escape
shot back
game_running && pass "Escape in the menus quits nothing" || fail "the game ended on Escape in a menu"
above_bottom_line title
above_bottom_line back
same_picture "two Escapes lead back to the title" "$WORK/title-top.png" "$WORK/back-top.png"

for _ in 1 2 3 4; do press space; done
sleep 0.2
shot play
hold a 0.4
shot walked
other_picture "A walks the hero" "$WORK/play.png" "$SHOT"
hold Left 0.4
shot arrow
same_picture "the arrow no longer walks him left" "$WORK/walked.png" "$SHOT"

# ---- the pause menu: save and quit to the title, which offers the run ----------
press p
shot paused
other_picture "P opens the pause menu" "$WORK/arrow.png" "$SHOT"
for _ in 1 2 3; do press Down; done  # from "Resume"
press Return
sleep 0.3
shot title-save
game_running && pass "save and quit leaves the game running" || fail "the game ended on save and quit"
above_bottom_line title-save
same_picture "save and quit: the title, the same above its bottom line" "$WORK/title-top.png" "$WORK/title-save-top.png"
other_picture "the title's bottom line now offers the run" "$WORK/title.png" "$SHOT"
[ -f "$GAME_DATA/quorvelle/run.ini" ] && pass "the run is saved" || fail "no run.ini after save and quit"

# ---- level packs: one without a hero is not played, a good one is -------------
press l
shot packs
other_picture "L opens the level packs" "$WORK/title-save.png" "$SHOT"
for _ in 1 2; do press Down; done
press Return
sleep 0.3
game_running && pass "choosing the pack without a hero ends nothing" || fail "the pack without a hero ended the game"
shot refused
above_bottom_line packs
convert "$WORK/refused.png" -crop 640x400+0+0 +repage "$WORK/refused-top.png"
convert "$WORK/packs.png" -crop 640x400+0+0 +repage "$WORK/packs-top.png"
other_picture "the refused pack is marked, still on the packs screen" "$WORK/packs-top.png" "$WORK/refused-top.png"
press Up
press Return
sleep 0.4
shot pack-play
other_picture "the good pack plays" "$WORK/refused.png" "$SHOT"
xdotool key Escape
expect_exit 0 "Escape in play quits"
grep -qx 'level = 1' "$GAME_DATA/quorvelle/runs/good.ini" 2>/dev/null &&
    pass "the pack's run is saved in runs/good.ini at its first level" ||
    fail "runs/good.ini: $(cat "$GAME_DATA/quorvelle/runs/good.ini" 2>&1)"
grep -q 'one.png' "$GAME_DATA/quorvelle/run.ini" && pass "the game's own run is kept beside it" ||
    fail "run.ini: $(cat "$GAME_DATA/quorvelle/run.ini" 2>&1)"

finish
