#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: a normal build, an
# AddressSanitizer + UndefinedBehaviorSanitizer build, and the fuzz targets
# briefly under libFuzzer. Each build is configured with every option it
# relies on, whatever an earlier command left in its folder, and a CTest
# run that finds no tests fails.
source "$(dirname "$0")/common.sh"
"$ROOT/scripts/install-deps.sh"

build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZYL_TESTS=ON -DZYL_SANITIZE=OFF -DZYL_FUZZ=OFF
on_display ctest --test-dir "$ROOT/build" --output-on-failure --no-tests=error -j "$JOBS"

build build-asan -DCMAKE_BUILD_TYPE=Debug -DZYL_TESTS=ON -DZYL_SANITIZE=ON -DZYL_FUZZ=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS=suppressions="$ROOT/scripts/lsan.supp":print_suppressions=0 \
  on_display ctest --test-dir "$ROOT/build-asan" --output-on-failure --no-tests=error -j "$JOBS"

build_fuzzers
"$ROOT/scripts/run-fuzzers.sh"
