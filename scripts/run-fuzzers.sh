#!/usr/bin/env bash
# Runs each libFuzzer target of a fuzz build for a bounded number of inputs,
# starting from its seed corpus (copied, so the committed seeds stay as they are).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
out=$1
for fuzzer in "$out"/tests/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  corpus=$(mktemp -d)
  cp -r "$ROOT/tests/fuzz/corpus/${name#fuzz_}/." "$corpus/" 2>/dev/null || true
  echo "== $name"
  "$fuzzer" -runs=20000 -max_len=4096 "$corpus" 2>&1 | tail -n 3
  rm -rf "$corpus"
done
