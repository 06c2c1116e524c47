#!/usr/bin/env bash
# With nothing to show its window on (no DISPLAY, or a video driver that
# shows no window) the game does not run a playable level on unseen: it ends
# at once with exit code -4 (252) and the message "Couldn't open the window",
# which goes to standard error as no message box can be shown either.
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/game_run_folder.sh"
game=$1
dist=$2
out=${3:-.}
run="$out/ashvane_no_display_run"

make_run_folder "$dist" "$run" '1\r\n250\r\n250\r\n'
cd "$run"

# Without DISPLAY SDL picks a blind driver itself; the others are asked for.
for driver in "" offscreen dummy; do
  start env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER="$driver" "$game" 2> stderr.txt
  finish $! "the game's end"
  echo "no DISPLAY, SDL_VIDEODRIVER=$driver: $(grep -v ALSA stderr.txt | tail -n 1)"
  [ "$exit_status" -eq 252 ] || { echo "expected exit code 252"; exit 1; }
  grep -q "Couldn't open the window" stderr.txt || { echo "no message"; exit 1; }
done
