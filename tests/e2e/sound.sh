# Sounds reach the speakers, and S on any screen silences what starts later.
# OpenAL's wave backend records everything the game plays into a file.
source "$(dirname "$0")/lib.sh"

GAME=$WORK/game
make_game_dir "$GAME"
# The hero with a heart right beside him: walking right picks it up.
make_level "$GAME/media/data/one.png" 5 4 '1,1,rgb(255,0,0)' '2,1,rgb(0,0,255)'
printf 'one.png\n' >"$GAME/media/data/levels.txt"
# The effects alone: the music (heard on the title before S) is turned down
# to nothing; tests/music_device.sh hears the music.
export GAME_CONFIG=$WORK/sound.config
mkdir -p "$GAME_CONFIG/quorvelle"
printf '[game]\nmusic_volume = 0\n' >"$GAME_CONFIG/quorvelle/settings.ini"

# play_and_record WAV MUTE_FIRST: one run up to the heart pick-up, recorded.
play_and_record() {
    local wav=$1 mute=$2
    printf '[general]\ndrivers=wave\n[wave]\nfile=%s\n' "$wav" >"$WORK/wave.conf"
    ALSOFT_CONF=$WORK/wave.conf start_game "$GAME"
    local win
    if ! win=$(wait_window Quorvelle); then
        fail "no game window"
        return 1
    fi
    focus "$win"
    [ "$mute" = yes ] && press s
    for _ in 1 2 3 4; do press space; done  # title, two story pages, controls
    hold Right 0.6
    sleep 0.5                               # let the pick-up sound play out
    xdotool key Escape
    expect_exit 0 "game quits after the pick-up"
}

# peak WAV: the largest absolute sample value, 0 to 1.
peak() { sox "$1" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}'; }

play_and_record "$WORK/loud.wav" no
loud=$(peak "$WORK/loud.wav")
if awk -v p="${loud:-0}" 'BEGIN {exit !(p > 0.1)}'; then
    pass "the heart pick-up is heard (peak $loud)"
else
    fail "nothing heard when the heart was picked up (peak ${loud:-none})"
fi

play_and_record "$WORK/muted.wav" yes
quiet=$(peak "$WORK/muted.wav")
if awk -v p="${quiet:-1}" 'BEGIN {exit !(p < 0.001)}'; then
    pass "after S on the title the pick-up is silent"
else
    fail "sound played although S muted it on the title (peak ${quiet:-none})"
fi

finish
