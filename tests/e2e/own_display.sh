#!/usr/bin/env bash
# own_display.sh <command> [arguments...]: runs the command on an X server of
# its own (Xvfb, 1600x1200, 24 bits), so that no other test's windows come
# and go while it looks for its own, and none covers them. Xvfb picks a free
# display number itself and reports it once it accepts connections.
set -euo pipefail
number_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$number_file" 2>/dev/null &
server=$!
trap 'kill $server 2>/dev/null || true; rm -f "$number_file"' EXIT
for _ in $(seq 300); do
  [ "$(wc -l < "$number_file")" -ge 1 ] && break
  kill -0 $server 2>/dev/null || { echo "Xvfb did not start"; exit 1; }
  sleep 0.1
done
number=$(tr -dc '0-9' < "$number_file")
[ -n "$number" ] || { echo "Xvfb gave no display number"; exit 1; }
export DISPLAY=":$number"
status=0
"$@" || status=$?
exit $status
