#!/usr/bin/env bash
# Configures and builds everything in build/. --sanitize builds with clang, ASan and UBSan in build-asan/,
# with the fuzz targets: the sanitized tests and the fuzzing share one build.
set -euo pipefail
cd "$(dirname "$0")/.."
# Lets checkouts in different folders share compiler cache entries (debug info keeps the first one's paths).
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
dir=build
flags=(-DQUORVENT_WERROR=ON)
if [[ "${1:-}" == "--sanitize" ]]; then
  dir=build-asan
  flags+=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQUORVENT_SANITIZE=ON -DQUORVENT_FUZZ=ON
    -DCMAKE_BUILD_TYPE=Debug -DQUORVENT_BENCH=OFF)
fi
cmake -S . -B "$dir" -G Ninja "${flags[@]}"
cmake --build "$dir"
