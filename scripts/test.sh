#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: a normal build, an
# AddressSanitizer + UndefinedBehaviorSanitizer build, and the fuzz targets'
# corpora under libFuzzer when clang is there.
source "$(dirname "$0")/common.sh"
"$ROOT/scripts/install-deps.sh"

build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
on_display ctest --test-dir "$ROOT/build" --output-on-failure -j "$JOBS"

build build-asan -DCMAKE_BUILD_TYPE=Debug -DZYL_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS=suppressions="$ROOT/scripts/lsan.supp":print_suppressions=0 \
  on_display ctest --test-dir "$ROOT/build-asan" --output-on-failure -j "$JOBS"

if command -v clang++ >/dev/null; then
  build build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DZYL_FUZZ=ON -DZYL_TESTS=OFF
  "$ROOT/scripts/run-fuzzers.sh" "$ROOT/build-fuzz"
fi
