#!/usr/bin/env bash
# Installs what is missing, builds, and starts the launcher from the program folder.
source "$(dirname "$0")/common.sh"
"$ROOT/scripts/install-deps.sh"
build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZYL_TESTS=OFF
cd "$ROOT/build/dist"
if [ -x ./Mapfold ]; then
  exec ./Mapfold
fi
echo "Built into $ROOT/build/dist; the launcher is not part of this build yet."
