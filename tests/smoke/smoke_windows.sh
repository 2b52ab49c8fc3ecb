#!/usr/bin/env bash
# Starts the windows gallery with the desktop backend on a virtual X server; it saves every shot and its
# probes into a folder and lists them there, and each is checked.
# Usage: smoke_windows.sh <program> <checker> <folder>
set -euo pipefail
program=$1
checker=$2
folder=$3

rm -rf "$folder"
mkdir -p "$folder"
# The program's settings file goes into the build tree, not the user's configuration.
export XDG_CONFIG_HOME="$(cd "$folder" && pwd)/xdg-config"
ZV_BACKEND=sdl timeout 170 xvfb-run -a -s "-screen 0 1280x1024x24" "$program" --folder "$folder"
[ -s "$folder/shots" ] || { echo "the program saved no screenshot" >&2; exit 1; }
while read -r shot; do
    echo "$shot"
    "$checker" "$folder/$shot.png" "$folder/$shot.probes"
done < "$folder/shots"
