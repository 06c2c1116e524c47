#!/usr/bin/env bash
# Installs what is missing, builds, and starts the launcher from the program
# folder; without a display it says so and does nothing.
source "$(dirname "$0")/common.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "scripts/run.sh: the launcher needs a display, and neither DISPLAY nor WAYLAND_DISPLAY" \
    "is set; run it in a desktop session." >&2
  exit 1
fi
"$ROOT/scripts/install-deps.sh"
# The programs need no test suites, so a new build folder leaves them out;
# a folder that scripts/test.sh set up keeps its suites.
suites=()
[ -f "$ROOT/build/CMakeCache.txt" ] || suites=(-DZYL_TESTS=OFF)
build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZYL_SANITIZE=OFF -DZYL_FUZZ=OFF "${suites[@]}"
cd "$ROOT/build/dist"
if [ -x ./Mapfold ]; then
  exec ./Mapfold
fi
echo "Built into $ROOT/build/dist; the launcher is not part of this build yet."
