# One play-through from the title screen to the results and back, driven by
# Space, with S switching the sound icon. The pictures are plain colour cards
# so that every screen can be told apart by a few pixels.
source "$(dirname "$0")/lib.sh"

# ---- fixture pictures -----------------------------------------------------------
GFX=$WORK/gfx
mkdir -p "$GFX"
card() { convert -size "$2" "xc:$3" -alpha on "PNG32:$GFX/$1"; }
TITLE=200,60,60
STORY1=60,200,60
STORY2=255,255,255       # white, so the translucent panel shows as plain grey
PANEL=79,79,79           # black at alpha 176 over white
FLOOR=40,40,200
HUD=148,148,228          # white at alpha 128 over the floor
SOUND_ON=0,255,0
SOUND_OFF=255,0,0
HEART=255,0,255
ENDING=200,200,60
RESULTS=60,200,200
TEXT=255,255,255         # every glyph of the font card is a solid white square
card title.png 640x480 "rgb($TITLE)"
card story1.png 640x480 "rgb($STORY1)"
card story2.png 640x480 "rgb($STORY2)"
card gamefinished.png 640x480 "rgb($ENDING)"
card win.png 640x480 "rgb($RESULTS)"
card win_hasbrain.png 640x480 "rgb($RESULTS)"
card grass.png 64x64 "rgb($FLOOR)"
card sound_on.png 40x40 "rgb($SOUND_ON)"
card sound_off.png 40x40 "rgb($SOUND_OFF)"
card heart.png 48x48 "rgb($HEART)"
card heart_fade.png 48x48 'rgb(100,100,100)'
card font.png 256x256 "rgb($TEXT)"

# One level, smaller than the window: the hero at tile (1,1) with a pit right
# below him. The camera keeps the level's top-left corner at the window's.
GAME=$WORK/game
make_game_dir "$GAME" "$GFX"
make_level "$GAME/media/data/one.png" 5 4 '1,1,rgb(255,0,0)' '1,2,rgb(128,128,128)'
printf 'one.png\n' >"$GAME/media/data/levels.txt"

shot() {
    SHOT=$WORK/$1.png
    capture "$WIN" "$SHOT"
}

# A Space held while the game starts does not leave the title screen.
xdotool keydown space
start_game "$GAME"
if ! WIN=$(wait_window Quorvelle); then
    xdotool keyup space
    fail "no game window"
    finish
fi
focus "$WIN"
sleep 0.4
shot title-space-held
expect_pixel "$SHOT" 600 300 "$TITLE" 2 "Space held from the start stays on the title"
xdotool keyup space
sleep 0.2

shot title
expect_pixel "$SHOT" 150 390 "$TEXT" 2 "title: prompt drawn"

# S on the title screen already mutes the game (seen later in play).
press s

# Holding Space turns one page only.
hold space 0.5
shot story1
expect_pixel "$SHOT" 600 300 "$STORY1" 2 "held Space: first story page, not further"

press space
shot story2
expect_pixel "$SHOT" 4 4 "$STORY2" 2 "second story page: picture around the panel"
expect_pixel "$SHOT" 600 300 "$PANEL" 3 "second story page: translucent panel"
expect_pixel "$SHOT" 408 392 "$PANEL" 3 "second story page: no text where the controls say Good luck"

press space
shot controls
expect_pixel "$SHOT" 600 300 "$PANEL" 3 "controls page: translucent panel"
expect_pixel "$SHOT" 408 392 "$TEXT" 2 "controls page: Good luck! in the 23rd column"

press space
shot play
expect_pixel "$SHOT" 600 300 "$FLOOR" 2 "play: floor tiled over the window"
expect_pixel "$SHOT" 210 4 "$HUD" 3 "play: heads-up panel over the floor"
expect_pixel "$SHOT" 60 20 "$HEART" 2 "play: first heart full"
expect_pixel "$SHOT" 156 20 "$HEART" 2 "play: third heart full"
expect_pixel "$SHOT" 20 20 "$SOUND_OFF" 2 "play: muted on the title, sound icon off"

# Holding S switches once, not every frame.
xdotool keydown s
for i in 1 2 3; do
    sleep 0.15
    shot play-s-held-$i
    expect_pixel "$SHOT" 20 20 "$SOUND_ON" 2 "play: S held, sound icon on ($i)"
done
xdotool keyup s
sleep 0.15
press s
shot play-s-again
expect_pixel "$SHOT" 20 20 "$SOUND_OFF" 2 "play: S again, sound icon off"

# Down into the pit below: after the fall the last level is done.
hold Down 0.3
sleep 2
shot ending
expect_pixel "$SHOT" 600 300 "$ENDING" 2 "ending verse after falling out of the last level"

press space
shot results
expect_pixel "$SHOT" 600 300 "$RESULTS" 2 "results screen"
expect_pixel "$SHOT" 20 20 "$TEXT" 2 "results screen: YOU WIN heading"

press space
shot title-again
expect_pixel "$SHOT" 600 300 "$TITLE" 2 "Space on the results starts over at the title"
press space
shot story1-again
expect_pixel "$SHOT" 600 300 "$STORY1" 2 "the new play-through leaves the title with Space"

press Escape
expect_exit 0 "Escape after a full play-through"

finish
