#!/usr/bin/env bash
# The layer check: every `#include "..."` in the game's own folders must be one
# that the table "folder | holds | may use" in docs/ARCHITECTURE.md allows.
#   tests/check_layers.sh [REPOSITORY]
#
# How the table is read: a row whose first cell starts with a backticked folder
# (`game/`) or file (`app/main.cpp`) gives the rules for it; a file row wins
# over its folder's row. Every backticked name in the "may use" cell that holds
# a `/` is allowed: a folder (`world/`) allows all of it, a file
# (`world/rules.h`) that file alone. A folder may always use itself. Names of
# other folders (tests/, bench/, fuzz/) are not checked. Each include not
# allowed is reported as file:line and the check fails.
set -euo pipefail

repo=${1:-$(cd "$(dirname "$0")/.." && pwd)}
doc=$repo/docs/ARCHITECTURE.md
folders="app game world objects tools"

[ -f "$doc" ] || { echo "check_layers: no $doc" >&2; exit 2; }

# One line per table row: "subject allowed allowed ...".
rules=$(awk -F'|' '
    /^\| *folder *\| *holds *\| *may use *\|/ { intable = 1; next }
    intable && !/^\|/ { intable = 0 }
    intable && /^\|---/ { next }
    intable {
        subject = $2
        if (!match(subject, /`[^`]*`/)) next
        subject = substr(subject, RSTART + 1, RLENGTH - 2)
        line = subject
        rest = $4
        while (match(rest, /`[^`]*`/)) {
            name = substr(rest, RSTART + 1, RLENGTH - 2)
            if (index(name, "/")) line = line " " name
            rest = substr(rest, RSTART + RLENGTH)
        }
        print line
    }' "$doc")

if [ -z "$rules" ]; then
    echo "check_layers: $doc has no table \"folder | holds | may use\"" >&2
    exit 2
fi
for folder in $folders; do
    if [ -z "$(awk -v f="$folder/" '$1 == f' <<<"$rules")" ]; then
        echo "check_layers: the layer table in $doc has no row for \`$folder/\`" >&2
        exit 2
    fi
done

# allowed FILE INCLUDE: whether FILE (a path from the repository root) may
# include INCLUDE (likewise).
allowed() {
    local file=$1 target=$2 folder=${1%%/*} row name
    [ "${target%%/*}" = "$folder" ] && return 0
    row=$(awk -v f="$file" '$1 == f' <<<"$rules")
    [ -n "$row" ] || row=$(awk -v f="$folder/" '$1 == f' <<<"$rules")
    for name in ${row#* }; do
        [ "$name" = "${row%% *}" ] && continue
        case $name in
            */) [ "${target#"$name"}" != "$target" ] && return 0 ;;
            *) [ "$name" = "$target" ] && return 0 ;;
        esac
    done
    return 1
}

faults=0
checked=0
cd "$repo"
while IFS=: read -r file line text; do
    target=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' <<<"$text")
    [ -n "$target" ] || continue
    # An include without a folder is a neighbour in the same folder.
    case $target in */*) ;; *) continue ;; esac
    case " $folders " in *" ${target%%/*} "*) ;; *) continue ;; esac
    checked=$((checked + 1))
    if ! allowed "$file" "$target"; then
        echo "$file:$line: includes \"$target\", which the layer table in docs/ARCHITECTURE.md does not allow ${file%%/*}/" >&2
        faults=$((faults + 1))
    fi
done < <(grep -rn --include='*.cpp' --include='*.h' -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' $folders)

if [ "$faults" -gt 0 ]; then
    echo "check_layers: $faults include(s) break the layers" >&2
    exit 1
fi
echo "check_layers: $checked includes between folders, all allowed"
