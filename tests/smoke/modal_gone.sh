#!/usr/bin/env bash
# Starts the program on a virtual X server of its own, without a window manager; each time the program says
# "modal" on a line of its own, another program destroys its shown dialog. The program writes its findings, one
# per line ("ok ..." or "FAILED ..."), and must end by itself with 0 within the limit (default 20 s) after the last
# destruction.
# Usage: modal_gone.sh <program> <destroyer> <the dialog's caption> <findings> [limit in seconds]
set -uo pipefail
program=$1
destroyer=$2
caption=$3
findings=$4
limit=${5:-20}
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
# The shown window with the dialog's caption, if there is one.
dialog_window() {
  local window
  for window in $(xwininfo -display "$display" -root -children 2>/dev/null | grep -F "\"$caption\"" | awk '{print $1}'); do
    xwininfo -display "$display" -id "$window" 2>/dev/null | grep -q IsViewable && { echo "$window"; return; }
  done
}
destroyed=0
start=$(date +%s)
while kill -0 "$pid" 2>/dev/null; do
  if [ "$(grep -c '^modal' "$work/output")" -gt "$destroyed" ]; then
    window=$(dialog_window)
    if [ -n "$window" ]; then
      DISPLAY="$display" "$destroyer" "$window" || fail "the dialog could not be destroyed"
      destroyed=$((destroyed + 1))
      start=$(date +%s)
    fi
  fi
  # The first dialog may take a while to show under the sanitizers.
  allowed=$limit
  [ "$destroyed" -gt 0 ] || allowed=60
  [ $(($(date +%s) - start)) -lt "$allowed" ] || fail "still running $allowed s after the last step ($destroyed dialogs destroyed)"
  sleep 0.05
done
wait "$pid"
code=$?
pid=
[ "$code" -eq 0 ] || fail "exit code $code"
grep -q '^FAILED' "$work/output" && fail "a finding failed"
[ "$destroyed" -eq "$(grep -c '^modal' "$work/output")" ] || fail "a dialog to destroy did not show"
[ "$(grep -c '^ok' "$work/output")" -ge "$findings" ] || fail "findings missing"
echo "modal window gone: $(grep -c '^ok' "$work/output") findings ok"
