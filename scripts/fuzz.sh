#!/usr/bin/env bash
# Builds the fuzz targets with clang, replays each saved corpus, then fuzzes each target afresh for a
# few seconds (FUZZ_SECONDS, default 20). New findings are written to build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
# Lets checkouts in different folders share compiler cache entries.
export CCACHE_BASEDIR="$PWD"
seconds="${FUZZ_SECONDS:-20}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DQUORVENT_FUZZ=ON -DQUORVENT_WERROR=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-fuzz
mkdir -p build-fuzz/findings
# A runtime error UBSan reports ends the run as a finding instead of scrolling past.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
shopt -s nullglob
for target in build-fuzz/fuzz/fuzz_*; do
  name="${target##*/fuzz_}"
  corpus="fuzz/corpus/$name"
  mkdir -p "$corpus"
  work="build-fuzz/corpus/$name"
  rm -rf "$work" && mkdir -p "$work"
  # fuzz/<name>.options: libFuzzer flags of the target, one a line (a larger -max_len, say).
  options=()
  if [[ -f "fuzz/$name.options" ]]; then mapfile -t options < "fuzz/$name.options"; fi
  echo "== $name: replaying $(ls "$corpus" | wc -l) saved inputs"
  "$target" -runs=0 "${options[@]}" "$corpus"
  echo "== $name: fuzzing for ${seconds}s"
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "${options[@]}" \
    -artifact_prefix="build-fuzz/findings/$name-" "$work" "$corpus"
done
