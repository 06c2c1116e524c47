#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: a normal build, an
# AddressSanitizer + UndefinedBehaviorSanitizer build, and the fuzz targets
# briefly under libFuzzer. Each build is configured with every option it
# relies on, whatever an earlier command left in its folder, and a CTest
# run that finds no tests fails. Every stage runs whatever the others did,
# except the tests of a build that failed; the run ends with one line per
# stage (its result and time) and fails when any stage failed or was skipped.
source "$(dirname "$0")/common.sh"

summary=()
failures=0
stage_status=0

# stage <name> <command> [arguments...]: runs the command as a stage of its
# own (stopping at its first failing command) and leaves its exit status in
# $stage_status.
stage () {
  local name=$1 began=$SECONDS result=ok
  shift
  echo "== $name"
  set +e
  (set -e; "$@")
  stage_status=$?
  set -e
  if [ "$stage_status" -ne 0 ]; then
    result=FAILED
    failures=$((failures + 1))
  fi
  summary+=("$(printf '%-12s %-8s %6d s' "$name" "$result" $((SECONDS - began)))")
}

# skip <name> <reason>: a stage that cannot run; it counts as failed.
skip () {
  summary+=("$(printf '%-12s skipped (%s)' "$1" "$2")")
  failures=$((failures + 1))
}

# after_build <name> <command> [arguments...]: a stage that runs what the
# stage before it built, skipped when that build failed.
after_build () {
  if [ "$stage_status" -eq 0 ]; then
    stage "$@"
  else
    skip "$1" "its build failed"
  fi
}

# CTest in a build folder, under a virtual display when there is none.
run_tests () {
  on_display ctest --test-dir "$1" --output-on-failure --no-tests=error -j "$JOBS"
}

run_sanitized_tests () {
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS=suppressions="$ROOT/scripts/lsan.supp":print_suppressions=0 \
    run_tests "$ROOT/build-asan"
}

stage install "$ROOT/scripts/install-deps.sh"

stage build build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZYL_TESTS=ON -DZYL_SANITIZE=OFF \
  -DZYL_FUZZ=OFF
after_build tests run_tests "$ROOT/build"

stage "asan build" build build-asan -DCMAKE_BUILD_TYPE=Debug -DZYL_TESTS=ON -DZYL_SANITIZE=ON \
  -DZYL_FUZZ=OFF
after_build "asan tests" run_sanitized_tests

stage "fuzz build" build_fuzzers
after_build fuzzers "$ROOT/scripts/run-fuzzers.sh"

echo "== Summary"
printf '%s\n' "${summary[@]}"
[ "$failures" -eq 0 ]
