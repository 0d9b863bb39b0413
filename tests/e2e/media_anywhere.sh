# The game finds its media wherever it is started from: ./media when the
# working folder has one, else the media beside the program (the source tree
# for a build in build/, share/games/quorvelle/media for an installed game).
# With none anywhere it names the places it tried and ends with status 1.
source "$(dirname "$0")/lib.sh"

# The real title picture as the window shows it: over the light grey the
# window is cleared to, between the top line of text and the prompt.
TITLE=$WORK/title.png
convert "$REPO/media/gfx/title.png" -background 'rgb(192,192,192)' -flatten -crop 640x330+0+40 +repage "$TITLE"

# expect_title DIR LABEL: the game started in DIR shows the title screen.
expect_title() {
    local dir=$1 label=$2 shot diff
    start_game "$dir"
    if ! WIN=$(wait_window Quorvelle); then
        fail "$label: no window"
        grep -v -e '^AL lib' "$GAME_ERR" | tail -5 >&2
        stop_game
        return
    fi
    sleep 0.5
    shot=$WORK/title-$RUNS.png
    capture "$WIN" "$shot"
    diff=$(compare -metric AE "$shot[640x330+0+40]" "$TITLE" null: 2>&1)
    [ "$diff" = 0 ] && pass "$label: title screen" || fail "$label: $diff pixels differ from the title picture (see $shot)"
    stop_game
}

# A build in the source tree (build/ beside media/), started from folders
# without media. The build being tested may sit anywhere, so a copy of it
# stands in such a tree of its own, whose media are the source folder's.
SOURCE_TREE=$WORK/source
mkdir -p "$SOURCE_TREE/build"
cp "$QUORVELLE" "$SOURCE_TREE/build/quorvelle"
ln -s "$REPO/media" "$SOURCE_TREE/media"
BUILT=$QUORVELLE
QUORVELLE=$SOURCE_TREE/build/quorvelle
expect_title / "started from /"
if [ -e /tmp/media ]; then
    fail "/tmp has a media folder of its own: cannot test a start from /tmp"
else
    expect_title /tmp "started from /tmp"
fi

# A folder merely called media (no data inside) is not the game's.
mkdir -p "$WORK/photos/media"
touch "$WORK/photos/media/holiday.png"
expect_title "$WORK/photos" "started beside an unrelated media folder"

# The installed layout: program in games/, media in share/games/quorvelle/.
INSTALLED=$WORK/usr
mkdir -p "$INSTALLED/games" "$INSTALLED/share/games/quorvelle" "$WORK/empty"
cp "$BUILT" "$INSTALLED/games/quorvelle"
ln -s "$REPO/media" "$INSTALLED/share/games/quorvelle/media"
QUORVELLE=$INSTALLED/games/quorvelle
expect_title "$WORK/empty" "installed layout"

# No media anywhere: the places tried, status 1, no window.
rm "$INSTALLED/share/games/quorvelle/media"
start_game "$WORK/empty"
expect_exit 1 "no media anywhere"
for place in "$WORK/empty/media" "$INSTALLED/media" "$INSTALLED/share/games/quorvelle/media"; do
    grep -qxF "  $place" "$GAME_ERR" && pass "no media: names $place" ||
        fail "no media: standard error does not name $place: $(cat "$GAME_ERR")"
done

finish
