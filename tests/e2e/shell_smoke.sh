#!/usr/bin/env bash
# Starts the shell demo on the display, waits until its window of class
# "Kestrune Application" shows a scene (a screenshot of its 640x480 client
# area has many colours, among them the purple background), then closes it
# with Escape and expects exit code 0. The screenshot stays in the output
# folder.
source "$(dirname "$0")/harness.sh"
demo=$1
out=${2:-.}
shot="$out/shell_demo.png"

start "$demo"
pid=$!

wait_for --while-running $pid "a window of class Kestrune Application" \
  find_window --pid $pid --class "Kestrune Application"
[ "$(xdotool getwindowname "$window")" = "Zyl shell demo" ] || { echo "wrong title"; exit 1; }

scene_shown () {
  shoot "$window" "$shot" &&
    size=$(identify -format '%wx%h' "$shot") &&
    colours=$(convert "$shot" -format %k info:) &&
    background=$(pixel "$shot" 630 30) &&
    [ "$size" = "640x480" ] && [ "$colours" -gt 20 ] && is_purple "$background"
}
shown=0
wait_for --while-running $pid "the scene" scene_shown || shown=$?
echo "screenshot $shot: ${size:-none}, ${colours:-no} colours, background ${background:-unknown}"
[ "$shown" -eq 0 ] || exit 1

bounded xdotool windowfocus --sync "$window"
xdotool key Escape
finish $pid "the demo's end on Escape"
[ "$exit_status" -eq 0 ]
