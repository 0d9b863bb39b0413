#!/usr/bin/env bash
# Installs the Debian package, starts the installed game from / through its
# launcher and through its desktop entry, checks that it shows the title
# screen and quits with status 0, runs the level checker, then removes the package and checks that
# none of its files is left behind.
#
#   packaging/check-package.sh quorvelle_<version>_<arch>.deb
#
# Run from the repository root, as root or with sudo. Refuses to run when
# Quorvelle is installed already, so that it never removes a real install.
set -euo pipefail

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash "$0" "$@"
fi

DEB=$(realpath "${1:?usage: $0 <package.deb>}")
REPO=$(pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/quorvelle-package.XXXXXX")
FAILURES=0
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
export ALSOFT_CONF=${ALSOFT_CONF:-$REPO/tests/alsoft-null.conf}
trap 'rm -rf "$WORK"' EXIT
# The installed game writes its settings, saves and recordings to scratch
# folders, never to the player's own.
export XDG_CONFIG_HOME=$WORK/config XDG_DATA_HOME=$WORK/data
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"

fail() { echo "FAIL: $*" >&2; FAILURES=$((FAILURES + 1)); }
pass() { echo "ok: $*"; }

if dpkg-query -W -f='${Status}' quorvelle 2>/dev/null | grep -q 'ok installed'; then
    echo "quorvelle is installed already; remove it first" >&2
    exit 1
fi

$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$DEB" >"$WORK/install.log" ||
    { cat "$WORK/install.log" >&2; exit 1; }
mapfile -t FILES < <(dpkg -L quorvelle)
pass "installed $(basename "$DEB")"

# The title picture as the window shows it, between the top text and the prompt.
convert "$REPO/media/gfx/title.png" -background 'rgb(192,192,192)' -flatten -crop 640x330+0+40 +repage "$WORK/title.png"

# play LABEL COMMAND...: starts the game from /, expects the title, quits with Escape.
play() {
    local label=$1 win= i pid status diff
    shift
    (cd / && exec "$@" >"$WORK/out" 2>"$WORK/err") &
    pid=$!
    for i in $(seq 100); do
        win=$(xdotool search --onlyvisible --name '^Quorvelle$' 2>/dev/null | head -1) && [ -n "$win" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$win" ]; then
        fail "$label: no window"
        grep -v '^AL lib' "$WORK/err" | tail -5 >&2
        kill "$pid" 2>/dev/null
        return
    fi
    sleep 0.7
    xwd -silent -id "$win" | convert xwd:- "$WORK/shot.png"
    diff=$(compare -metric AE "$WORK/shot.png[640x330+0+40]" "$WORK/title.png" null: 2>&1) || true
    [ "$diff" = 0 ] && pass "$label: title screen" || fail "$label: $diff pixels differ from the title picture"
    xdotool windowfocus "$win"
    sleep 0.1
    xdotool key Escape
    status=0
    wait "$pid" || status=$?
    [ "$status" = 0 ] && pass "$label: Escape quits with 0" || fail "$label: ended with $status"
}

play "launcher /usr/games/quorvelle" /usr/games/quorvelle
DESKTOP=$(printf '%s\n' "${FILES[@]}" | grep '^/usr/share/applications/.*\.desktop$')
EXEC=$(sed -n 's/^Exec=//p' "$DESKTOP")
# Started with no file, as a launcher does: the field code stands for nothing.
play "desktop entry (Exec=$EXEC)" sh -c "exec ${EXEC% %f}"
# The shared pack's file type: registered, and opened by the desktop entry.
MIME=/usr/share/mime/packages/quorvelle.xml
if [ -f "$MIME" ] && grep -q '<mime-type type="application/x-quorvelle-pack">' "$MIME" &&
    grep -q '<glob pattern="\*\.qpack"/>' "$MIME" && grep -qx 'MimeType=application/x-quorvelle-pack;' "$DESKTOP" &&
    [ "${EXEC##* }" = "%f" ]; then
    pass "the .qpack type in $MIME, opened by the desktop entry with %f"
else
    fail "the .qpack file type is not registered in $MIME and the desktop entry"
fi
# A pack shared and installed with the installed game, in a scratch home.
if (cd / && XDG_DATA_HOME=$WORK/share /usr/games/quorvelle --export-pack chapelroad "$WORK/c.qpack" >/dev/null &&
    XDG_DATA_HOME=$WORK/share /usr/games/quorvelle --install-pack "$WORK/c.qpack" >/dev/null) &&
    diff -r /usr/share/games/quorvelle/media/packs/chapelroad "$WORK/share/quorvelle/packs/chapelroad" >/dev/null; then
    pass "--export-pack and --install-pack with the installed game"
else
    fail "--export-pack and --install-pack with the installed game"
fi
VERSION_TEXT=$(/usr/games/quorvelle --version)
[ "$(head -1 <<<"$VERSION_TEXT")" = "quorvelle $(dpkg-query -W -f='${Version}' quorvelle)" ] &&
    pass "--version matches the package version" || fail "--version says $VERSION_TEXT"
# The installed copyright file is machine-readable and carries both licences in full.
COPYRIGHT=/usr/share/doc/quorvelle/copyright
if head -1 "$COPYRIGHT" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' &&
    grep -qx 'License: Expat' "$COPYRIGHT" && grep -qx 'License: CC-BY-4.0' "$COPYRIGHT" &&
    grep -q 'Permission is hereby granted, free of charge' "$COPYRIGHT" &&
    grep -q 'Creative Commons Attribution 4.0 International Public License' "$COPYRIGHT"; then
    pass "copyright: DEP-5 with the MIT (Expat) and CC BY 4.0 texts"
else
    fail "$COPYRIGHT is not DEP-5 with both licences"
fi
# No placeholder address in anything installed (compressed files included).
placeholders=$(for f in "${FILES[@]}"; do [ -f "$f" ] && zgrep -l 'example\.org' "$f"; done || true)
[ -z "$placeholders" ] && pass "no placeholder addresses" || fail "placeholder address in: $placeholders"
# (Minimal systems may leave out /usr/share/man when installing: look in the package.)
# (The listing is read whole first: grep -q stopping early would break the pipe.)
LISTING=$(dpkg-deb -c "$DEB")
grep -q ' \./usr/share/man/man6/quorvelle\.6\.gz$' <<<"$LISTING" &&
    pass "man page in section 6" || fail "no usr/share/man/man6/quorvelle.6.gz in the package"
grep -q ' \./usr/share/man/man6/quorvelle-levelcheck\.6\.gz$' <<<"$LISTING" &&
    pass "the checker's man page in section 6" || fail "no usr/share/man/man6/quorvelle-levelcheck.6.gz in the package"
grep -q ' \./usr/share/man/man7/quorvelle-levels\.7\.gz$' <<<"$LISTING" &&
    pass "the authors' guide as a man page in section 7" || fail "no usr/share/man/man7/quorvelle-levels.7.gz in the package"
# The guide in the doc folder with every picture it shows.
guide=/usr/share/doc/quorvelle/LEVELS.md
missing=$(grep -o '](\(key\|levels\)/[^)]*)' "$guide" | sed 's/^](//; s/)$//' |
          while read -r pic; do [ -f "/usr/share/doc/quorvelle/$pic" ] || echo "$pic"; done)
[ -f "$guide" ] && [ -z "$missing" ] && pass "the authors' guide and its pictures in /usr/share/doc/quorvelle" ||
    fail "the authors' guide or its pictures missing from /usr/share/doc/quorvelle: ${missing:-LEVELS.md}"
grep -q ' \./usr/share/games/quorvelle/media/music/title\.ogg$' <<<"$LISTING" &&
    pass "the music beside the media" || fail "no media/music/title.ogg in the package"
grep -q ' \./usr/share/games/quorvelle/media/data/quorvelle\.gpl$' <<<"$LISTING" &&
    pass "the colour key's palette beside the media" || fail "no quorvelle.gpl beside the installed level images"
# The packs that come with the game, beside the media, where the packs screen finds them.
for pack in "$REPO"/media/packs/*/; do
    name=$(basename "$pack")
    grep -q " \./usr/share/games/quorvelle/media/packs/$name/levels\.txt$" <<<"$LISTING" &&
        pass "the shipped pack $name beside the media" || fail "no media/packs/$name/levels.txt in the package"
done

# The level checker, run from / as an author would: the game's own levels,
# then one level file, with the statuses a pack's CI relies on.
CHECK=/usr/games/quorvelle-levelcheck
(cd / && "$CHECK" --help) | grep -q "^usage: quorvelle-levelcheck" &&
    pass "quorvelle-levelcheck --help" || fail "quorvelle-levelcheck --help gives no usage"
(cd / && "$CHECK" >"$WORK/check.out" 2>&1) && grep -q "all levels can be finished" "$WORK/check.out" &&
    pass "quorvelle-levelcheck checks the installed levels" ||
    { fail "quorvelle-levelcheck on the installed levels"; tail -5 "$WORK/check.out" >&2; }
convert -size 5x4 xc:black -fill none -draw 'point 1,1' PNG32:"$WORK/nohero.png"
status=0
(cd / && "$CHECK" "$WORK/nohero.png" >"$WORK/check.out" 2>&1) || status=$?
[ "$status" = 1 ] && grep -q 'nohero.png": has no hero' "$WORK/check.out" &&
    pass "quorvelle-levelcheck refuses a level without a hero, naming it" ||
    { fail "quorvelle-levelcheck on a level without a hero ended with $status"; cat "$WORK/check.out" >&2; }

# The starter pack: installed, passing the installed checker, and copied by --new-pack.
STARTER=/usr/share/doc/quorvelle/examples/starter
(cd / && "$CHECK" "$STARTER" >"$WORK/check.out" 2>&1) && grep -q "no problems found" "$WORK/check.out" &&
    pass "the starter pack is installed and passes the checker" ||
    { fail "the starter pack in $STARTER"; tail -5 "$WORK/check.out" >&2; }
(cd "$WORK" && "$CHECK" --new-pack mypack >"$WORK/check.out" 2>&1 && "$CHECK" mypack >>"$WORK/check.out" 2>&1) &&
    diff -r "$STARTER" "$WORK/mypack" >/dev/null &&
    pass "quorvelle-levelcheck --new-pack copies the installed starter pack" ||
    { fail "quorvelle-levelcheck --new-pack"; tail -5 "$WORK/check.out" >&2; }

$sudo env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q quorvelle >"$WORK/remove.log" ||
    { cat "$WORK/remove.log" >&2; exit 1; }
left=()
for f in "${FILES[@]}"; do
    # Shared folders (/usr, /usr/share/man/man6, ...) stay; anything of ours must go.
    if [ -e "$f" ] && { [ ! -d "$f" ] || [[ $f == *quorvelle* ]]; }; then left+=("$f"); fi
done
[ ${#left[@]} -eq 0 ] && pass "removed, nothing left behind" || fail "left behind: ${left[*]}"
dpkg-query -W -f='${Status}' quorvelle 2>/dev/null | grep -q 'config-files' && fail "configuration files left" || true

[ "$FAILURES" -eq 0 ] || { echo "$FAILURES check(s) failed" >&2; exit 1; }
