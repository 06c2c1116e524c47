#!/usr/bin/env bash
# Plays the first seconds of the level Delta with the generated data in a run
# folder like the installed one: checks that the game's window shows the
# scene and the heads-up display, then ends the window with the given
# command (followed by the window's id) and expects exit code 0 and no X
# error. The screenshot stays in the output folder.
#   game_smoke.sh <game> <dist folder> <output folder> <command> [arguments...]
set -euo pipefail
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
"$game" 2> stderr.txt &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

window=$("$FIND_WINDOW" --pid $pid --class "Kestrune Application" --timeout 60) ||
  { echo "no window of class Kestrune Application"; exit 1; }
[ "$(xdotool getwindowname "$window")" = "Ashvane" ] || { echo "wrong title"; exit 1; }
sleep 3
kill -0 $pid 2>/dev/null || { echo "the game ended by itself"; exit 1; }
import -window "$window" "$shot"

size=$(identify -format '%wx%h' "$shot")
colours=$(convert "$shot" -format %k info:)
echo "screenshot $shot: $size, $colours colours"
[ "$size" = "1350x950" ] || { echo "client area is not 1350x950"; exit 1; }
[ "$colours" -gt 200 ] || { echo "the window shows no scene"; exit 1; }
sky=$(convert "$shot" -crop 1x1+10+10 -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:)
[ "$sky" = "128,0,255" ] || [ "$sky" = "127,0,255" ] || { echo "the sky is $sky, not purple"; exit 1; }
# The heads-up display: "Fires: n" in red above two bars, green and blue.
hud_has () {
  convert "$shot" -crop "$1" +repage -fill black +opaque "$2" -format '%[fx:maxima.r+maxima.g+maxima.b>0]' info:
}
[ "$(hud_has 200x30+0+860 '#ff0000')" = 1 ] || { echo "no fire count"; exit 1; }
[ "$(hud_has 600x20+0+895 '#00ff00')" = 1 ] || { echo "no tree bar"; exit 1; }
[ "$(hud_has 600x20+0+920 '#000099')" = 1 ] || { echo "no water bar"; exit 1; }

"${end_window[@]}" "$window"
status=0
timeout 30 tail --pid=$pid -f /dev/null || { echo "the game did not end with its window"; exit 1; }
wait $pid || status=$?
trap - EXIT
echo "exit code $status"
! grep "X Error" stderr.txt || { echo "the game met an X error"; exit 1; }
[ "$status" -eq 0 ]
