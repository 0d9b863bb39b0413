#!/usr/bin/env bash
# Two builds of the benchmark program timed side by side in one run: each
# round runs the one, then the other, on the same X server, so that both meet
# the same load. Prints each benchmark's median over the rounds for both.
#
#   bench/side_by_side.sh BEFORE_BENCH AFTER_BENCH [FILTER] [ROUNDS]
#
# e.g., from the repository root, with the benchmark of an older commit
# built into /tmp/before:
#   bench/side_by_side.sh /tmp/before/quorvelle_bench build/bench/quorvelle_bench 'GameFrame|Frame/1024/0'
set -uo pipefail

if [ -z "${SIDE_OWN_DISPLAY:-}" ]; then
    SIDE_OWN_DISPLAY=1 exec "$(dirname "$0")/../tests/with_own_display.sh" "$0" "$@"
fi

BEFORE=$(realpath "$1")
AFTER=$(realpath "$2")
FILTER=${3:-GameFrame}
ROUNDS=${4:-5}
export ALSOFT_CONF=$PWD/tests/alsoft-null.conf

for round in $(seq "$ROUNDS"); do
    for which in before after; do
        program=$BEFORE
        [ "$which" = after ] && program=$AFTER
        "$program" --benchmark_filter="$FILTER" --benchmark_format=csv 2>/dev/null |
            awk -F, -v w="$which" 'NR > 1 && $1 ~ /^"/ { gsub(/"/, "", $1); print w, $1, $3 }'
    done
done | awk '
    { key = $2; times[$1, key] = times[$1, key] " " $3; names[key] = 1 }
    function median(list,   n, a, i, j, t) {
        n = split(list, a, " ")
        for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
        return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    END {
        printf "%-36s %12s %12s   (median ms of each round)\n", "benchmark", "before", "after"
        for (k in names) printf "%-36s %12.3f %12.3f\n", k, median(times["before", k]), median(times["after", k])
    }'
