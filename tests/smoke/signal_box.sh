#!/usr/bin/env bash
# Starts the program on a virtual X server of its own with a settings folder it cannot write (a file stands
# where the folder belongs), so that a box says so before the main window shows, and sends SIGTERM while
# the box is up: the program must end within the limit (default 10 s) with status 0, as on a signal while
# its main window shows.
# Usage: signal_box.sh <program> [limit in seconds]
set -uo pipefail
program=$1
limit=${2:-10}
source "$(dirname "$0")/private_display.sh"
fail() { echo "signal with a box: $*" >&2; [ -s "$work/errors" ] && { echo "standard error:" >&2; cat "$work/errors" >&2; }; exit 1; }

: >"$work/config/zentavor"
start_display

# The names of the windows on the screen ("(has no name)" for a window without one).
shown() {
  xwininfo -display "$display" -root -children 2>/dev/null | awk '/^ +0x/ {print $1}' | while read -r id; do
    info=$(xwininfo -display "$display" -id "$id" 2>/dev/null)
    grep -q 'IsViewable' <<<"$info" && sed -n 's/^xwininfo: Window id: [^ ]* //p' <<<"$info"
  done
}

env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY="$display" ZV_BACKEND=sdl XDG_CONFIG_HOME="$work/config" \
  XDG_RUNTIME_DIR="$work/runtime" "$program" >/dev/null 2>"$work/errors" &
pid=$!
windows=
for _ in $(seq 600); do
  windows=$(shown)
  [ -n "$windows" ] && break
  kill -0 "$pid" 2>/dev/null || fail "the program ended before any window showed"
  sleep 0.1
done
[ -n "$windows" ] || fail "no window showed"
grep -q '^"Zentavor ' <<<"$windows" && fail "the main window showed before the box: $windows"
sleep 1

kill -TERM "$pid"
start=$(date +%s%N)
ended=
while [ $(( ($(date +%s%N) - start) / 1000000 )) -lt $((limit * 1000)) ]; do
  kill -0 "$pid" 2>/dev/null || { ended=1; break; }
  sleep 0.05
done
[ -n "$ended" ] || fail "still running $limit s after SIGTERM, showing: $(shown | tr '\n' ' ')"
wait "$pid"
code=$?
pid=
elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$code" -eq 0 ] || fail "exit code $code"
echo "signal with a box: ended in $elapsed ms"
