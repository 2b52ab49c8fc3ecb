#!/usr/bin/env bash
# Starts the program on a virtual X server of its own, waits for its main window, then kills the server: the
# program must end within the limit (default 2 s), by itself with a non-zero code (not by a signal), with one
# line on standard error, and with its settings written again after the server went.
# With a destroyer (a program that destroys the window whose id it is given), the server stays and the main
# window is destroyed instead, once the program said "running"; the program is then one that runs a program
# on a simulated controller and writes the board's report to the file named by its argument: it must end with
# status 3, the board having received the feed hold.
# Usage: display_lost.sh <program> [limit in seconds] [destroyer]
set -uo pipefail
program=$1
limit=${2:-2}
destroyer=${3:-}
source "$(dirname "$0")/private_display.sh"
fail() { echo "display lost: $*" >&2; [ -s "$work/errors" ] && { echo "standard error:" >&2; cat "$work/errors" >&2; }; exit 1; }

start_display

env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY="$display" ZV_BACKEND=sdl XDG_CONFIG_HOME="$work/config" \
  XDG_RUNTIME_DIR="$work/runtime" "$program" ${destroyer:+"$work/board"} >"$work/output" 2>"$work/errors" &
pid=$!
for _ in $(seq 600); do
  kill -0 "$pid" 2>/dev/null || fail "the program ended before its window showed"
  [ -z "$destroyer" ] || grep -q '^running' "$work/output" || { sleep 0.1; continue; }
  xwininfo -display "$display" -root -children 2>/dev/null | grep -q '"Zentavor ' && break
  sleep 0.1
done
xwininfo -display "$display" -root -children 2>/dev/null | grep -q '"Zentavor ' || fail "no main window"
sleep 1
# Whatever the start wrote goes, so the file found afterwards was written at the end.
settings="$work/config/zentavor/Zentavor.ini"
rm -f "$settings"

if [ -n "$destroyer" ]; then
  window=$(xwininfo -display "$display" -root -children | grep '"Zentavor ' | head -1 | awk '{print $1}')
  DISPLAY="$display" "$destroyer" "$window" || fail "the window could not be destroyed"
else
  kill -KILL "$xvfb"
  wait "$xvfb" 2>/dev/null
  xvfb=
fi
start=$(date +%s%N)
ended=
while [ $(( ($(date +%s%N) - start) / 1000000 )) -lt $((limit * 1000)) ]; do
  kill -0 "$pid" 2>/dev/null || { ended=1; break; }
  sleep 0.05
done
[ -n "$ended" ] || fail "still running $limit s after the ${destroyer:+window}${destroyer:-server} went"
wait "$pid"
code=$?
pid=
elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$code" -ne 0 ] || fail "exit code 0"
[ -z "$destroyer" ] || [ "$code" -eq 3 ] || fail "exit code $code, not 3; board: $(cat "$work/board" 2>/dev/null)"
[ "$code" -lt 128 ] || fail "ended by signal $((code - 128))"
[ "$(wc -l <"$work/errors")" -eq 1 ] || fail "not one line on standard error"
grep -q '^zentavor: the display was lost' "$work/errors" || fail "the line does not say the display was lost"
grep -q '^\[Form1\]' "$settings" 2>/dev/null || fail "the settings were not saved"
if [ -n "$destroyer" ]; then
  for _ in $(seq 50); do [ -s "$work/board" ] && break; sleep 0.1; done
  grep -q '^feed hold received' "$work/board" 2>/dev/null || fail "the board got no feed hold: $(cat "$work/board" 2>/dev/null)"
fi
echo "display lost: ended in $elapsed ms with exit code $code, $(cat "$work/errors")"
