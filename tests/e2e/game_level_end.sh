#!/usr/bin/env bash
# A level whose fire start points all lie in water has no fire, so the first
# frame wins it with every tree alive: the game starts the score program
# ./Ranklet/Ranklet of its working folder with the level name and the score
# 100 (a stand-in here records its arguments) and ends with exit code 1.
source "$(dirname "$0")/harness.sh"
shopt -s nullglob
source "$(dirname "$0")/game_run_folder.sh"
game=$1
dist=$2
out=${3:-.}
run="$out/ashvane_level_end_run"

make_run_folder "$dist" "$run" '1\r\n5\r\n5\r\n'
mkdir "$run/Ranklet"
printf '#!/bin/sh\necho "$@" > "$(dirname "$0")/arguments.txt"\n' > "$run/Ranklet/Ranklet"
chmod +x "$run/Ranklet/Ranklet"

cd "$run"
start "$game"
pid=$!
finish $pid "the game's end"
[ "$exit_status" -eq 1 ] || { echo "the level did not end with exit code 1"; exit 1; }
recorded () {
  [ -s Ranklet/arguments.txt ]
}
wait_for "the score program's arguments" recorded
arguments=$(cat Ranklet/arguments.txt)
echo "score program arguments: $arguments"
[ "$arguments" = "Delta 100" ]
