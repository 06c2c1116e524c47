#!/usr/bin/env bash
# Started without config.dat the game cannot load a level: a box titled
# "Runtime Error" tells the player why (its text is read back from a
# screenshot), and the game waits for it. Then, by the last argument:
#   dismiss    the player dismisses the box: the game ends with exit code -3
#              (253);
#   terminate  SIGTERM ends the game, and the box with it.
# The screenshot stays in the output folder.
#   game_runtime_error.sh <game> <dist folder> <output folder> dismiss|terminate
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/game_run_folder.sh"
game=$1
dist=$2
out=$3
how=$4
mkdir -p "$out"
shot="$out/runtime_error.png"
run="$out/ashvane_no_config_run"

make_run_folder "$dist" "$run" '0\r\n'
rm "$run/data/levels/config.dat"

cd "$run"
start "$game" 2> stderr.txt
pid=$!

box_shown () {
  find_window --title "Runtime Error"
}
wait_for --while-running $pid "a window titled Runtime Error" box_shown || {
  echo "stderr of the game:"
  cat stderr.txt
  exit 1
}

# Light text on a dark box: read it dark on light, enlarged.
text=""
message_read () {
  shoot "$window" "$shot" &&
    text=$(convert "$shot" -colorspace gray -negate -scale 400% png:- | tesseract stdin stdout 2>/dev/null |
      tr -d ' \n') &&
    [[ "$text" == *"Couldn'tfindconfig.dat"* ]]
}
read_it=0
wait_for --while-running $pid "the message in the box" message_read || read_it=$?
echo "the box reads: $text"
[ "$read_it" -eq 0 ] || exit 1
running $pid || { echo "the game did not wait for the box"; exit 1; }

case $how in
  dismiss)
    bounded xdotool key --window "$window" Return
    finish $pid "the game's end when the box is dismissed"
    [ "$exit_status" -eq 253 ]
    ;;
  terminate)
    kill -TERM $pid
    finish $pid "the game's end on SIGTERM"
    [ "$exit_status" -eq $((128 + 15)) ] || { echo "the game did not end by SIGTERM"; exit 1; }
    wait_for "the box's end with the game" group_gone $pid
    ;;
  *)
    echo "unknown way to end the box: $how"
    exit 2
    ;;
esac
