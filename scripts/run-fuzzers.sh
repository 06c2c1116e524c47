#!/usr/bin/env bash
# Runs each libFuzzer target of build-fuzz briefly (20,000 runs or 30
# seconds, whichever ends first), starting from its seeds (copied, so the
# committed seeds stay as they are). Any finding fails the run and its
# whole report is shown. Long campaigns: scripts/fuzz-campaign.sh.
source "$(dirname "$0")/common.sh"
count=0
for fuzzer in "$ROOT"/build-fuzz/tests/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  corpus=$(mktemp -d)
  log=$(mktemp)
  cp -r "$ROOT/tests/fuzz/corpus/${name#fuzz_}/." "$corpus/"
  echo "== $name"
  status=0
  fuzz "$fuzzer" -runs=20000 -max_total_time=30 -max_len=4096 $(fuzz_options "${name#fuzz_}") \
    "$corpus" >"$log" 2>&1 || status=$?
  if [ "$status" -eq 0 ]; then
    tail -n 3 "$log"
  else
    cat "$log"
  fi
  rm -rf "$corpus" "$log"
  if [ "$status" -ne 0 ]; then
    echo "$name: finding kept in $ROOT/build-fuzz/findings/" >&2
    exit 1
  fi
  count=$((count + 1))
done
if [ "$count" -eq 0 ]; then
  echo "No fuzz targets in $ROOT/build-fuzz/tests/fuzz" >&2
  exit 1
fi
