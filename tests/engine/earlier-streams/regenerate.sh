#!/usr/bin/env bash
# Makes again the streams that earlier builds saved, which the engine tests
# load (EarlierStreamsTest.cpp): for each build below, in a scratch
# worktree of its commit, its engine and the maker built against it make
# random scenes and keep those the build saved and loaded again, into the
# folder named after the commit (opengl/ in it: scenes with a camera of the
# OpenGL renderer); and fuzz-seeds records which seeds of the stream fuzz
# targets each build loads. Builds with at most $JOBS jobs (3 by default).
#
# usage: tests/engine/earlier-streams/regenerate.sh <scratch folder>
set -euo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$HERE/../../.." && pwd)
SCRATCH=$(mkdir -p "$1" && cd "$1" && pwd)
JOBS=${JOBS:-3}

# commit, first seed of its scenes, first seed of its OpenGL scenes: each
# build saves scenes of its own.
BUILDS=(
  "0a3f092 1 5001"
  "52652d7 1001 6001"
)
SCENES=1000
BYTES=120000
OPENGL_SCENES=3
OPENGL_BYTES=0

cd "$ROOT/tests/fuzz/corpus"
SEEDS=(stream/* stream_passes/*)
header="# seed"
RESULTS=()
for entry in "${BUILDS[@]}"; do
  read -r commit first opengl_first <<< "$entry"
  tree="$SCRATCH/$commit"
  git -C "$ROOT" worktree add --detach "$tree" "$commit"
  cmake -S "$tree" -B "$tree/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZYL_TESTS=OFF -DZYL_SANITIZE=OFF -DZYL_FUZZ=OFF \
    -DCMAKE_PROJECT_INCLUDE="$HERE/BuildMaker.cmake"
  cmake --build "$tree/build" -j "$JOBS" -t scene_stream_maker
  maker="$tree/build/scene_stream_maker"

  rm -rf "${HERE:?}/$commit"
  mkdir -p "$HERE/$commit/opengl"
  "$maker" scenes "$HERE/$commit" "$first" "$SCENES" "$BYTES"
  "$maker" opengl-scenes "$HERE/$commit/opengl" "$opengl_first" "$OPENGL_SCENES" \
    "$OPENGL_BYTES"
  "$maker" loads "${SEEDS[@]}" | cut -f2 > "$SCRATCH/loads-$commit"
  header+=$'\t'"$commit"
  RESULTS+=("$SCRATCH/loads-$commit")
  git -C "$ROOT" worktree remove --force "$tree"
done
{
  echo "$header"
  printf '%s\n' "${SEEDS[@]}" | paste - "${RESULTS[@]}"
} > "$HERE/fuzz-seeds"
