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
# allowed is reported as file:line and the check fails. One rule holds
# whatever the table says: the level stands alone, so check/ and tools/ never
# include game/ (a table that allows it fails too).
set -euo pipefail

repo=${1:-$(cd "$(dirname "$0")/.." && pwd)}
doc=$repo/docs/ARCHITECTURE.md
folders="app game world objects tools check editor"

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

# Folders that may never use another, whatever the table says: "folder:target".
forbidden="check:game tools:game"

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

for pair in $forbidden; do
    folder=${pair%%:*} target=${pair#*:}
    if awk -v f="$folder/" -v t="$target/" '$1 == f { for (i = 2; i <= NF; i++) if (index($i, t) == 1) found = 1 } END { exit !found }' <<<"$rules"; then
        echo "check_layers: the layer table in $doc lets \`$folder/\` use \`$target/\`, which it may never" >&2
        exit 1
    fi
done

# Every include between the folders, checked against the rules in one pass:
# "file:line:text" lines from grep; a folder may always use itself, a file's
# own row replaces its folder's.
cd "$repo"
grep -rn --include='*.cpp' --include='*.h' -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' $folders |
awk -v rules="$rules" -v folders=" $folders " -v forbidden=" $forbidden " '
    BEGIN {
        n = split(rules, rows, "\n")
        for (i = 1; i <= n; i++) {
            m = split(rows[i], names, " ")
            allow[names[1]] = ""
            for (j = 2; j <= m; j++) allow[names[1]] = allow[names[1]] " " names[j]
            known[names[1]] = 1
        }
    }
    {
        file = $0; sub(/:.*/, "", file)
        line = $0; sub(/^[^:]*:/, "", line); text = line; sub(/:.*/, "", line); sub(/^[^:]*:/, "", text)
        if (!match(text, /"[^"]*"/)) next
        target = substr(text, RSTART + 1, RLENGTH - 2)
        if (index(target, "/") == 0) next          # a neighbour in the same folder
        tfolder = target; sub(/\/.*/, "", tfolder)
        if (index(folders, " " tfolder " ") == 0) next
        folder = file; sub(/\/.*/, "", folder)
        checked++
        if (tfolder == folder) next
        row = (file in known) ? file : folder "/"
        m = split(allow[row], names, " ")
        ok = 0
        if (index(forbidden, " " folder ":" tfolder " ")) m = 0  # never, whatever a file row says
        for (j = 1; j <= m; j++) {
            name = names[j]
            if (name ~ /\/$/ ? substr(target, 1, length(name)) == name : target == name) { ok = 1; break }
        }
        if (!ok) {
            printf "%s:%s: includes \"%s\", which the layer table in docs/ARCHITECTURE.md does not allow %s/\n", \
                file, line, target, folder > "/dev/stderr"
            faults++
        }
    }
    END {
        if (faults > 0) {
            printf "check_layers: %d include(s) break the layers\n", faults > "/dev/stderr"
            exit 1
        }
        printf "check_layers: %d includes between folders, all allowed\n", checked
    }'
