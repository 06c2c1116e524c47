#!/usr/bin/env bash
# A long fuzzing campaign, started by hand (CI only runs the targets briefly).
#   scripts/fuzz-campaign.sh [seconds per target] [target...]
# Builds the fuzz targets, then fuzzes each named one (all by default, named
# as in tests/fuzz/fuzz_<target>.cpp) for the given time (default 3600).
# Each target's corpus lives in build-fuzz/campaign/<target>/: it starts from
# the committed seeds and grows from one campaign to the next. The first
# finding stops the campaign with an error; its input is kept in
# build-fuzz/findings/.
source "$(dirname "$0")/common.sh"
seconds=${1:-3600}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in "$ROOT"/tests/fuzz/fuzz_*.cpp; do
    name=$(basename "$source" .cpp)
    targets+=("${name#fuzz_}")
  done
fi

build_fuzzers
for target in "${targets[@]}"; do
  corpus="$ROOT/build-fuzz/campaign/$target"
  mkdir -p "$corpus"
  cp -rn "$ROOT/tests/fuzz/corpus/$target/." "$corpus/"
  echo "== $target for $seconds s, corpus $corpus"
  fuzz "$ROOT/build-fuzz/tests/fuzz/fuzz_$target" -max_total_time="$seconds" \
    -print_final_stats=1 $(fuzz_options "$target") "$corpus"
done
