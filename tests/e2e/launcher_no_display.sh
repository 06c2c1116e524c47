#!/usr/bin/env bash
# Without a display the launcher says that it needs one, on standard error,
# and ends with exit code 1 (instead of the window system's abort).
#   launcher_no_display.sh <launcher> <output folder>
source "$(dirname "$0")/harness.sh"
launcher=$1
out=$2
mkdir -p "$out"
cd "$out"

start env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$launcher" 2> stderr.txt
finish $! "the launcher's end"
echo "stderr: $(cat stderr.txt)"
[ "$exit_status" -eq 1 ] || { echo "expected exit code 1"; exit 1; }
grep -q "Mapfold needs a display" stderr.txt || { echo "no message"; exit 1; }
