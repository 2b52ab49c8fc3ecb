#!/usr/bin/env bash
# Starts the program with the desktop backend on a virtual X server, lets it save its main window after
# the first paint and checks the picture.
# Usage: smoke.sh <program> <checker> <screenshot.png>
set -euo pipefail
program=$1
checker=$2
shot=$3

rm -f "$shot"
ZV_BACKEND=sdl timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" "$program" --screenshot "$shot"
[ -s "$shot" ] || { echo "the program saved no screenshot" >&2; exit 1; }
"$checker" "$shot"
