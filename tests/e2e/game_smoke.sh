#!/usr/bin/env bash
# Plays the first seconds of the level Delta with the generated data in a run
# folder like the installed one: waits until the game's window shows the
# scene and the heads-up display, then ends the window with the given
# command (followed by the window's id) and expects exit code 0 and no X
# error. The screenshot stays in the output folder.
#   game_smoke.sh <game> <dist folder> <output folder> <command> [arguments...]
source "$(dirname "$0")/harness.sh"
shopt -s nullglob
source "$(dirname "$0")/game_run_folder.sh"
game=$1
dist=$2
out=$3
shift 3
end_window=("$@")
mkdir -p "$out"
shot="$out/ashvane.png"
run="$out/ashvane_run"

make_run_folder "$dist" "$run" '2\r\n250\r\n250\r\n520\r\n250\r\n'
ln -s "$dist/Ranklet" "$run/Ranklet"

cd "$run"
start "$game" 2> stderr.txt
pid=$!

wait_for --while-running $pid "a window of class Kestrune Application" \
  find_window --pid $pid --class "Kestrune Application"
[ "$(xdotool getwindowname "$window")" = "Ashvane" ] || { echo "wrong title"; exit 1; }

# The heads-up display: "Fires: n" in red above two bars, green and blue.
hud_has () {
  [ "$(convert "$shot" -crop "$1" +repage -fill black +opaque "$2" \
    -format '%[fx:maxima.r+maxima.g+maxima.b>0]' info:)" = 1 ]
}
# What the last screenshot lacks, empty when it shows the whole scene.
lacks=""
scene_shown () {
  lacks=" a screenshot,"
  shoot "$window" "$shot" &&
    size=$(identify -format '%wx%h' "$shot") &&
    colours=$(convert "$shot" -format %k info:) &&
    sky=$(pixel "$shot" 10 10) || return 1
  lacks=""
  [ "$size" = "1350x950" ] || lacks+=" a 1350x950 client area,"
  [ "$colours" -gt 200 ] || lacks+=" a scene,"
  is_purple "$sky" || lacks+=" a purple sky,"
  hud_has 200x30+0+860 '#ff0000' || lacks+=" the fire count,"
  hud_has 600x20+0+895 '#00ff00' || lacks+=" the tree bar,"
  hud_has 600x20+0+920 '#000099' || lacks+=" the water bar,"
  [ -z "$lacks" ]
}
shown=0
wait_for --while-running $pid "the scene" scene_shown || shown=$?
echo "screenshot $shot: ${size:-none}, ${colours:-no} colours, sky ${sky:-unknown}"
[ "$shown" -eq 0 ] || { echo "missing from the window:${lacks%,}"; exit 1; }

bounded "${end_window[@]}" "$window"
finish $pid "the game's end with its window"
! grep "X Error" stderr.txt || { echo "the game met an X error"; exit 1; }
[ "$exit_status" -eq 0 ]
