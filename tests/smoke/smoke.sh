#!/usr/bin/env bash
# Starts a program with the desktop backend on a virtual X server, lets it save its main window after
# the first paint and checks the picture. With a probe file, the program writes its probes there and the
# checker checks them as well.
# Usage: smoke.sh <program> <checker> <screenshot.png> [<probes>]
set -euo pipefail
program=$1
checker=$2
shot=$3
probes=${4:-}

rm -f "$shot" ${probes:+"$probes"}
# The program's settings file goes into the build tree, not the user's configuration.
export XDG_CONFIG_HOME="$(cd "$(dirname "$shot")" && pwd)/xdg-config"
ZV_BACKEND=sdl timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" "$program" --screenshot "$shot" \
    ${probes:+--probes "$probes"}
[ -s "$shot" ] || { echo "the program saved no screenshot" >&2; exit 1; }
"$checker" "$shot" ${probes:+"$probes"}
