#!/usr/bin/env bash
# Builds and runs the tests. --sanitize builds with ASan and UBSan in a build folder of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
# Every C++ file of ours must be as the formatter leaves it; the test data keep the text their tests read, and
# the tracker page's installed packages are not ours.
find apps bench fuzz src tests \( -path tests/data -o -name node_modules \) -prune -o \( -name '*.h' -o -name '*.cpp' \) \
  -print0 |
  xargs -0 -n 100 -P "$(nproc)" clang-format --dry-run -Werror ||
  { echo "test.sh: the files above differ from what clang-format makes of them: run clang-format -i" >&2; exit 1; }
scripts/build.sh "$@"
dir=build
[[ "${1:-}" == "--sanitize" ]] && dir=build-asan
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# An entry that fails is run once more: some suites in the real browser (pictures at a page's first size, a
# browser started slowly) still fail now and then beside the other entries of a full run on a busy machine and
# pass alone; the failure's output stays in the log either way.
if ! ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" --repeat until-pass:2; then
  # What failed, in short, once more at the end, where a long log is read first.
  echo "test.sh: the failures of the run:" >&2
  grep -E -A6 ': Failure$|^\[  FAILED  \] [A-Za-z]' "$dir/Testing/Temporary/LastTest.log" | tail -n 150 >&2 || true
  exit 1
fi
