#!/usr/bin/env bash
# The music through OpenAL's file-writing driver, no sound card needed:
#   tests/music_device.sh QUORVELLE
# (run from the repository, under tests/with_own_display.sh).
# - `--replay DEMO --check` opens no audio device at all: no file is written;
# - the player's game plays the title's music: the file holds sound;
# - with `sound = off` it holds silence (the title plays no effects).
set -uo pipefail
game=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/music-device.XXXXXX") || exit 1
trap '[ -n "${KEEP_MUSIC_DIR:-}" ] || rm -rf "$work"' EXIT
fail() { echo "music_device: $*" >&2; exit 1; }

conf() {  # conf NAME: a wave driver writing $work/NAME.wav
    printf '[general]\ndrivers=wave\nsample-type=int16\nchannels=mono\n[wave]\nfile=%s/%s.wav\n' "$work" "$1" >"$work/$1.conf"
}
# Whether any 16-bit sample past the header (under 4 KiB) stands above the
# driver's dither (a step or two).
loud() { tail -c +4097 "$1" | od -An -v -td2 -w2 | awk '$1 > 64 || $1 < -64 { found = 1 } END { exit !found }'; }
# The game at its title for a few seconds, then asked to stop.
title() {  # title NAME SOUND
    mkdir -p "$work/$1/config/quorvelle" "$work/$1/data"
    printf '[game]\nsound = %s\n' "$2" >"$work/$1/config/quorvelle/settings.ini"
    conf "$1"
    XDG_CONFIG_HOME=$work/$1/config XDG_DATA_HOME=$work/$1/data XDG_STATE_HOME=$work/$1/state ALSOFT_CONF=$work/$1.conf \
        timeout -s TERM 4 "$game" >/dev/null 2>&1
    [ -s "$work/$1.wav" ] || fail "the game ($1) wrote no sound file"
}

conf check
ALSOFT_CONF=$work/check.conf "$game" --replay media/demos/demo-1.qrec --check >/dev/null || fail "the demo no longer checks"
[ -e "$work/check.wav" ] && fail "--check opened an audio device"

title on on
loud "$work/on.wav" || fail "the title played no music"
title off off
loud "$work/off.wav" && fail "the title played music with the sound off"
echo "music_device: ok"
