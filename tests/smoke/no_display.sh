#!/usr/bin/env bash
# Starts the program where it has no display: it must end within the limit (default 2 s) with a non-zero
# code and one line on standard error that says so. First with no display named, then with one that cannot
# be reached. CTest gives a sanitizer build a wide limit that only catches a hang; scripts/bench holds the
# optimised program to 2 s.
# Usage: no_display.sh <program> [limit in seconds]
set -uo pipefail
program=$1
limit=${2:-2}
errors=$(mktemp)
# A runtime folder of its own, so that a copy of the program the user runs does not take the start over.
runtime=$(mktemp -d)
trap 'rm -rf "$errors" "$runtime"' EXIT

check() {
  local what=$1 expected=$2
  shift 2
  env -u DISPLAY -u WAYLAND_DISPLAY -u ZV_BACKEND -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$runtime" "$@" timeout -k 1 "$limit" "$program" \
      >/dev/null 2>"$errors"
  local code=$?
  local fail=""
  [ "$code" -eq 124 ] || [ "$code" -eq 137 ] && fail="still running after $limit s"
  [ "$code" -eq 0 ] && fail="exit code 0"
  [ "$(wc -l <"$errors")" -eq 1 ] || fail="${fail:-not one line on standard error}"
  grep -q "^$expected" "$errors" || fail="${fail:-the line does not start with \"$expected\"}"
  if [ -n "$fail" ]; then
    echo "$what: $fail (exit code $code); standard error:" >&2
    cat "$errors" >&2
    return 1
  fi
  echo "$what: exit code $code, $(cat "$errors")"
}

status=0
check "no display named" "no display: neither DISPLAY nor WAYLAND_DISPLAY is set" || status=1
check "an unreachable display" "no display: cannot connect to the display" DISPLAY=:987 \
  || status=1
if [ $status -eq 0 ]; then echo "ends within $limit s without a display met"; else echo "ends within $limit s without a display MISSED"; fi
exit $status
