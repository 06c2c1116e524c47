# Sourced by the end-to-end scripts: the programs they start, the waits for
# what they check, and what is left to clean up when they end.
#
# Every wait ends at one deadline for the whole test, E2E_END (in seconds
# since the epoch), which the first script of a test sets from E2E_SECONDS
# (default 300) for the scripts it starts. It leaves room for the sanitizer
# build on a loaded machine, and CTest's timeout leaves room above it, so a
# test that waits in vain ends here, with its cleanup, not by CTest's kill.
#
# Each program started here runs in a session (and process group) of its own
# and gets SIGKILL when the script that started it ends. However the script
# ends, every group it started, with whatever the programs started in turn
# (a message box's process, the score program), is killed with SIGKILL.
set -euo pipefail

: "${E2E_END:=$((EPOCHSECONDS + ${E2E_SECONDS:-300}))}"
export E2E_END

# Helper threads of ImageMagick and Tesseract spin for long on a loaded machine.
export MAGICK_THREAD_LIMIT=1 OMP_THREAD_LIMIT=1

e2e_groups=()

kill_started_groups () {
  local group
  for group in "${e2e_groups[@]}"; do
    # A program that has not yet made its group of its own is killed alone.
    kill -KILL -- "-$group" 2>/dev/null || kill -KILL "$group" 2>/dev/null || true
  done
}
trap kill_started_groups EXIT

# start <program> [arguments...]: starts the program in the background, in a
# group of its own; $! is its process id, which is also its group's.
start () {
  setsid setpriv --pdeathsig KILL -- "$@" &
  e2e_groups+=("$!")
}

# running <pid>: the program has not ended; ended <pid>: it has.
running () {
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null) && [[ "$state" != Z* ]]
}

ended () {
  ! running "$1"
}

# group_gone <group>: no process of the group is left.
group_gone () {
  ! pgrep -g "$1" > /dev/null
}

# wait_for [--while-running <pid>] <what> <command> [arguments...]: runs the
# command every 0.2 s until it succeeds. Fails, naming what it waited for,
# at the deadline, or as soon as the given program has ended.
wait_for () {
  local pid=""
  if [ "$1" = --while-running ]; then
    pid=$2
    shift 2
  fi
  local what=$1
  shift
  until "$@"; do
    if [ -n "$pid" ] && ! running "$pid"; then
      echo "the program ended while waiting for $what"
      return 1
    fi
    if [ "$EPOCHSECONDS" -ge "$E2E_END" ]; then
      echo "timed out waiting for $what"
      return 1
    fi
    sleep 0.2
  done
}

# bounded <command> [arguments...]: runs a command that may wait, ending it
# at the deadline.
bounded () {
  local left=$((E2E_END - EPOCHSECONDS))
  timeout --foreground --kill-after=5 "$((left > 1 ? left : 1))" "$@"
}

# finish <pid> <what>: waits for the program's end and stores its exit
# status in $exit_status.
finish () {
  wait_for "$2" ended "$1" || return 1
  exit_status=0
  wait "$1" || exit_status=$?
  echo "exit code $exit_status"
}

# find_window [FindWindow arguments...]: the id of the window that is there
# now, in $window.
find_window () {
  window=$("$FIND_WINDOW" --timeout 0 "$@")
}

# shoot <window> <file>: a screenshot of the window's client area.
shoot () {
  import -window "$1" "$2" 2>/dev/null
}

# The colour of one pixel of a picture as "r,g,b", 0 to 255.
pixel () {
  convert "$1" -crop "1x1+$2+$3" -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:
}

# The background colour (0.5, 0.0, 1.0) as the screen shows it.
is_purple () {
  [ "$1" = "128,0,255" ] || [ "$1" = "127,0,255" ]
}
