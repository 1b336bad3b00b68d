#!/usr/bin/env bash
# Builds and runs the tests. --sanitize builds with ASan and UBSan in a build folder of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
# Lets checkouts in different folders share compiler cache entries.
export CCACHE_BASEDIR="$PWD"
dir=build
flags=(-DQUORVENT_WERROR=ON)
if [[ "${1:-}" == "--sanitize" ]]; then
  dir=build-sanitize
  flags+=(-DQUORVENT_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DQUORVENT_BENCH=OFF)
fi
cmake -S . -B "$dir" -G Ninja "${flags[@]}"
cmake --build "$dir"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
