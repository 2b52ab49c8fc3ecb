#!/usr/bin/env bash
# Starts the program on a virtual X server of its own, without a window manager; once its modal dialog shows,
# another program destroys the dialog. The program then writes its findings, one per line ("ok ..." or
# "FAILED ..."), and must end by itself with 0 within the limit (default 20 s).
# Usage: modal_gone.sh <program> <destroyer> <the dialog's caption> [limit in seconds]
set -uo pipefail
program=$1
destroyer=$2
caption=$3
limit=${4:-20}
source "$(dirname "$0")/private_display.sh"
fail() {
  echo "modal window gone: $*" >&2
  for file in output errors; do [ -s "$work/$file" ] && { echo "$file:" >&2; cat "$work/$file" >&2; }; done
  exit 1
}

start_display

env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY="$display" ZV_BACKEND=sdl XDG_CONFIG_HOME="$work/config" \
  XDG_RUNTIME_DIR="$work/runtime" "$program" >"$work/output" 2>"$work/errors" &
pid=$!
window=
for _ in $(seq 600); do
  kill -0 "$pid" 2>/dev/null || fail "the program ended before its dialog showed"
  if grep -q '^modal' "$work/output"; then
    window=$(xwininfo -display "$display" -root -children 2>/dev/null | grep -F "\"$caption\"" | head -1 | awk '{print $1}')
    [ -n "$window" ] && xwininfo -display "$display" -id "$window" 2>/dev/null | grep -q IsViewable && break
  fi
  window=
  sleep 0.1
done
[ -n "$window" ] || fail "the dialog did not show"
DISPLAY="$display" "$destroyer" "$window" || fail "the dialog could not be destroyed"

start=$(date +%s)
while kill -0 "$pid" 2>/dev/null; do
  [ $(($(date +%s) - start)) -lt "$limit" ] || fail "still running $limit s after the dialog was destroyed"
  sleep 0.1
done
wait "$pid"
code=$?
pid=
[ "$code" -eq 0 ] || fail "exit code $code"
grep -q '^FAILED' "$work/output" && fail "a finding failed"
[ "$(grep -c '^ok' "$work/output")" -ge 4 ] || fail "findings missing"
echo "modal window gone: $(grep -c '^ok' "$work/output") findings ok"
