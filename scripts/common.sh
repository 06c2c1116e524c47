# Shared by the README's commands: install what is missing and build.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
JOBS=${JOBS:-$(nproc)}

# configure <dir> [cmake options...]
configure() {
  local dir=$1; shift
  cmake -S "$ROOT" -B "$ROOT/$dir" -G Ninja "$@"
}

# build <dir> [cmake options...]: configure, then build everything.
build() {
  configure "$@"
  cmake --build "$ROOT/$1" -j "$JOBS"
}

# The libFuzzer targets alone, built with clang into build-fuzz.
build_fuzzers() {
  configure build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DZYL_FUZZ=ON -DZYL_TESTS=OFF -DZYL_SANITIZE=OFF
  cmake --build "$ROOT/build-fuzz" -j "$JOBS" -t fuzzers
}

# fuzz <fuzz program> [libFuzzer arguments...], paths absolute: the first
# finding, undefined behaviour included, stops the program with an error,
# and the input that caused it is kept in build-fuzz/findings/. The program
# runs in a scratch folder of its own, removed afterwards, which is also its
# temporary folder: the code under test may leave diagnostic files in its
# working folder, and some targets hand it each input as a temporary file.
fuzz() {
  local findings="$ROOT/build-fuzz/findings" scratch=${TMPDIR:-/tmp} work status=0
  mkdir -p "$findings"
  # Files on a memory file system make those targets many times faster.
  if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    scratch=/dev/shm
  fi
  work=$(mktemp -d -p "$scratch")
  (cd "$work" && TMPDIR=$work UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$1" -artifact_prefix="$findings/" "${@:2}") || status=$?
  rm -rf "$work"
  return "$status"
}

# The libFuzzer options a fuzz target needs beyond those its runs give all
# targets: the stream passes' target takes inputs of up to 1 MB (scenes
# whose runs of links are longer than a stream may build), and an input
# that takes a minute is a finding (a pass that does not end).
fuzz_options() {
  case "$1" in
    stream_passes) echo "-max_len=1048576 -timeout=60" ;;
  esac
}

# Runs a command on the display, or under a virtual one when there is none.
on_display() {
  if [ -n "${DISPLAY:-}" ]; then
    "$@"
  else
    xvfb-run -a -s "-screen 0 1600x1200x24" "$@"
  fi
}
