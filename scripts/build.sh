#!/usr/bin/env bash
# Configures and builds build/, everything or the targets named (scripts/run-game.sh builds only the game, with
# the same settings, so that scripts/test.sh then builds only what is left). --sanitize builds with clang, ASan
# and UBSan in build-asan/, with the fuzz targets: the sanitized tests and the fuzzing share one build.
set -euo pipefail
cd "$(dirname "$0")/.."
# Lets checkouts in different folders share compiler cache entries (debug info keeps the first one's paths).
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
dir=build
flags=(-G Ninja -DQUORVENT_WERROR=ON)
if [[ "${1:-}" == "--sanitize" ]]; then
  shift
  dir=build-asan
  flags+=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQUORVENT_SANITIZE=ON -DQUORVENT_FUZZ=ON
    -DCMAKE_BUILD_TYPE=Debug -DQUORVENT_BENCH=OFF)
fi
targets=()
for target in "$@"; do targets+=(--target "$target"); done
# Configured once with these settings; the build itself runs CMake again when a CMakeLists.txt changes.
settings="$dir/configured-with"
if [[ ! -f "$dir/build.ninja" || "$(cat "$settings" 2>/dev/null)" != "${flags[*]}" ]]; then
  cmake -S . -B "$dir" "${flags[@]}"
  echo "${flags[*]}" >"$settings"
fi
cmake --build "$dir" "${targets[@]}"
