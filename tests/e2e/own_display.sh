#!/usr/bin/env bash
# own_display.sh <command> [arguments...]: runs the command on an X server of
# its own (Xvfb, 1600x1200, 24 bits), so that no other test's windows come
# and go while it looks for its own, and none covers them. Xvfb picks a free
# display number itself and reports it once it accepts connections. The
# command gets SIGKILL if this script is killed, and the server ends with it.
source "$(dirname "$0")/harness.sh"
number_file=$(mktemp)
start Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$number_file" 2>/dev/null
server=$!
reported () {
  [ "$(wc -l < "$number_file")" -ge 1 ]
}
wait_for --while-running $server "Xvfb's display number" reported || { rm -f "$number_file"; exit 1; }
number=$(tr -dc '0-9' < "$number_file")
rm -f "$number_file"
[ -n "$number" ] || { echo "Xvfb gave no display number"; exit 1; }
export DISPLAY=":$number"
status=0
setpriv --pdeathsig KILL -- "$@" || status=$?
exit $status
