#!/usr/bin/env bash
# Runs a program built with the sanitizers: `tests/run_sanitized.sh PROGRAM ARGS...`
#
# LeakSanitizer looks for leaks as the program exits, from a helper thread
# that stops every other thread of the process, the graphics driver's among
# them. On some machines that helper has itself crashed ("Tracer caught signal
# 11 ... LeakSanitizer has encountered a fatal error") after every test had
# passed: a fault of the tool, with no leak reported. Such a run is tried
# once more. When the leak check cannot run at all, the program runs a last
# time with AddressSanitizer and UndefinedBehaviorSanitizer alone, and a
# warning says that no leak check was made; valgrind's run over the level
# tour still looks for leaks. A leak found, a test failed, or any other error
# fails as always.
set -uo pipefail

log=$(mktemp)
trap 'rm -f "$log"' EXIT

run() {
  "$@" 2>&1 | tee "$log"
  return "${PIPESTATUS[0]}"
}

leak_check_crashed() {
  grep -q "Tracer caught signal" "$log" &&
    grep -q "LeakSanitizer has encountered a fatal error" "$log" &&
    ! grep -q "ERROR: LeakSanitizer: detected memory leaks" "$log"
}

for attempt in 1 2; do
  run "$@" && exit 0
  status=$?
  leak_check_crashed || exit "$status"
  echo "run_sanitized: LeakSanitizer's own helper crashed as $1 exited (try $attempt); it reported no leak" >&2
done
echo "run_sanitized: warning: no leak check could be made on this machine; running $1 with ASan and UBSan only" >&2
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" run "$@"
