#!/usr/bin/env bash
# A level whose fire start points all lie in water has no fire, so the first
# frame wins it with every tree alive: the game starts the score program
# ./Ranklet/Ranklet of its working folder with the level name and the score
# 100 (a stand-in here records its arguments) and ends with exit code 1.
set -euo pipefail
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
status=0
timeout 60 "$game" || status=$?
echo "exit code $status"
[ "$status" -eq 1 ] || { echo "the level did not end with exit code 1"; exit 1; }
for _ in $(seq 50); do
  [ -s Ranklet/arguments.txt ] && break
  sleep 0.2
done
arguments=$(cat Ranklet/arguments.txt 2>/dev/null || true)
echo "score program arguments: $arguments"
[ "$arguments" = "Delta 100" ]
