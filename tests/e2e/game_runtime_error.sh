#!/usr/bin/env bash
# Started without config.dat the game cannot load a level: a box titled
# "Runtime Error" tells the player why (its text is read back from a
# screenshot), and once the player dismisses it the game ends with exit code
# -3 (253). The screenshot stays in the output folder.
set -euo pipefail
source "$(dirname "$0")/game_run_folder.sh"
game=$1
dist=$2
out=${3:-.}
shot="$out/runtime_error.png"
run="$out/ashvane_no_config_run"

make_run_folder "$dist" "$run" '0\r\n'
rm "$run/data/levels/config.dat"

cd "$run"
"$game" 2> stderr.txt &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

box=$("$FIND_WINDOW" --title "Runtime Error" --timeout 30) || {
  echo "no window titled Runtime Error"
  kill -0 $pid 2>/dev/null || { echo "the game ended without a box:"; cat stderr.txt; }
  exit 1
}

# Light text on a dark box: read it dark on light, enlarged. One thread, as
# the reader's worker threads spin for long on a loaded machine.
text=""
for _ in $(seq 50); do
  if import -window "$box" "$shot" 2>/dev/null; then
    text=$(convert "$shot" -colorspace gray -negate -scale 400% png:- | OMP_THREAD_LIMIT=1 tesseract stdin stdout 2>/dev/null | tr -d ' \n')
    [[ "$text" == *"Couldn'tfindconfig.dat"* ]] && break
  fi
  sleep 0.2
done
echo "the box reads: $text"
[[ "$text" == *"Couldn'tfindconfig.dat"* ]] || { echo "the box does not show the message"; exit 1; }
kill -0 $pid 2>/dev/null || { echo "the game did not wait for the box"; exit 1; }

xdotool key --window "$box" Return 2>/dev/null
status=0
timeout 30 tail --pid=$pid -f /dev/null || { echo "the game did not end when the box was dismissed"; exit 1; }
wait $pid || status=$?
trap - EXIT
echo "exit code $status"
[ "$status" -eq 253 ]
