#!/usr/bin/env bash
# The command line of the real binary: help and version end with 0 on standard
# output, a bad command line ends with 2 and the usage on standard error.
set -uo pipefail
game="$1"
fail=0
check() {  # expected-status expected-stream args...
    local want="$1" stream="$2"; shift 2
    local out err status
    out=$(timeout 20 "$game" "$@" 2>/tmp/qv_cli_err.$$); status=$?
    err=$(cat /tmp/qv_cli_err.$$)
    if [ "$status" -ne "$want" ]; then echo "FAIL: $* ended with $status, not $want"; fail=1; fi
    local text="$out"; [ "$stream" = err ] && text="$err"
    case "$text" in
        *"Usage: quorvelle"*|"quorvelle "[0-9]*) ;;
        *) echo "FAIL: $* printed nothing expected on std$stream: [$out] [$err]"; fail=1 ;;
    esac
    if [ "$stream" = out ] && [ -n "$err" ]; then echo "FAIL: $* wrote to stderr: $err"; fail=1; fi
}
check 0 out --help
check 0 out --version
# GNU style: the version alone on the first line, then copyright and licences.
version=$(timeout 20 "$game" --version 2>/dev/null)
if ! [[ $(head -1 <<<"$version") =~ ^quorvelle\ [0-9]+\.[0-9]+\.[0-9]+$ ]] ||
   ! grep -q '^Copyright (C) 2026 The Quorvelle developers$' <<<"$version" ||
   ! grep -q 'MIT.*CC BY 4\.0' <<<"$version"; then
    echo "FAIL: --version printed [$version]"; fail=1
fi
check 2 err --scale 0
check 2 err --scale 9
check 2 err --scale
check 2 err --frobnicate
check 2 err extra
# A pack name that is not in the packs folder is a bad command line too: no
# window, the packs there are named, status 2.
packs_home=$(mktemp -d)
mkdir -p "$packs_home/quorvelle/packs/castles" "$packs_home/quorvelle/packs/caves"
err=$(XDG_DATA_HOME=$packs_home timeout 20 "$game" --levels nosuchpack 2>&1 >/dev/null); status=$?
if [ "$status" -ne 2 ] ||
   ! grep -qx "quorvelle: no pack named 'nosuchpack' in $packs_home/quorvelle/packs; the packs there: castles, caves" <<<"$err"; then
    echo "FAIL: --levels nosuchpack ended with $status: [$err]"; fail=1
fi
rm -rf "$packs_home"
rm -f /tmp/qv_cli_err.$$
[ "$fail" -eq 0 ] && echo "command line: ok"
exit "$fail"
