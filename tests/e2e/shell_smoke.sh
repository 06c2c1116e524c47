#!/usr/bin/env bash
# Starts the shell demo on the display, checks that its window of class
# "Kestrune Application" shows a scene (a screenshot of it has many colours,
# among them the purple background), then closes it with Escape and expects
# exit code 0. The screenshot stays in the output folder.
set -euo pipefail
demo=$1
out=${2:-.}
shot="$out/shell_demo.png"

"$demo" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

window=$("$FIND_WINDOW" --pid $pid --class "Kestrune Application" --timeout 30) ||
  { echo "no window of class Kestrune Application"; exit 1; }
[ "$(xdotool getwindowname "$window")" = "Zyl shell demo" ] || { echo "wrong title"; exit 1; }
sleep 1
import -window "$window" "$shot"

colours=$(convert "$shot" -format %k info:)
echo "screenshot $shot: $(identify -format '%wx%h' "$shot"), $colours colours"
[ "$(identify -format '%wx%h' "$shot")" = "640x480" ] || { echo "client area is not 640x480"; exit 1; }
[ "$colours" -gt 20 ] || { echo "the window shows no scene"; exit 1; }
purple=$(convert "$shot" -crop 1x1+630+30 -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:)
[ "$purple" = "128,0,255" ] || [ "$purple" = "127,0,255" ] || { echo "background is $purple, not purple"; exit 1; }

xdotool windowfocus --sync "$window"
xdotool key Escape
status=0
timeout 30 tail --pid=$pid -f /dev/null || { echo "the demo did not quit on Escape"; exit 1; }
wait $pid || status=$?
trap - EXIT
echo "exit code $status"
[ "$status" -eq 0 ]
