#!/usr/bin/env bash
# Draws docs/editor.png, the picture of the level editor in the authors'
# guide: a new level with a wall painted and a hole in its outer wall, the
# mouse on the hole so the status line shows the checker's finding.
#   tools/editor_screenshot.sh [BUILD_DIR]   (needs xvfb-run, xdotool, xwd, convert)
set -euo pipefail
[ -n "${DEBUG:-}" ] && set -x
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$repo/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data ALSOFT_CONF=$repo/tests/alsoft-null.conf
cat > "$work/shoot.sh" <<SHOOT
#!/usr/bin/env bash
cd "$repo"
"$build/quorvelle" --edit "$work/demo.png" & pid=\$!
sleep 2
win=\$(xdotool search --name Quorvelle | head -1)
xdotool windowfocus "\$win"; sleep 0.3
xdotool key --window "\$win" 2; xdotool mousemove --window "\$win" 250 180 click 1; sleep 0.2
xdotool mousemove --window "\$win" 250 180 mousedown 1 mousemove --window "\$win" 380 180 mouseup 1; sleep 0.2
xdotool key --window "\$win" 5; xdotool mousemove --window "\$win" 420 300 click 1; sleep 0.2
xdotool mousemove --window "\$win" 70 200 click 3; sleep 0.6
xwd -silent -id "\$win" | convert xwd:- "$repo/docs/editor.png"
kill \$pid || true
SHOOT
chmod +x "$work/shoot.sh"
xvfb-run -a "$work/shoot.sh"
echo "wrote docs/editor.png"
