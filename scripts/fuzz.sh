#!/usr/bin/env bash
# Builds the fuzz targets (in the sanitized build), replays each saved corpus, then fuzzes each target afresh
# for a few seconds (FUZZ_SECONDS, default 20), several targets at a time. New findings are written to
# build-asan/findings/, each target's output to build-asan/fuzz-logs/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh --sanitize
out=build-asan
mkdir -p "$out/findings" "$out/fuzz-logs"

# One target: replay its saved inputs, then fuzz. Its output goes to its log, shown when it fails.
# fuzz/<name>.options holds the target's own libFuzzer flags, one a line (a larger -max_len, say).
fuzz_one() {
  local target="$1" name="${1##*/fuzz_}"
  local corpus="fuzz/corpus/$name" work="$out/corpus/$name" log="$out/fuzz-logs/$name.log"
  local options=()
  if [[ -f "fuzz/$name.options" ]]; then mapfile -t options <"fuzz/$name.options"; fi
  mkdir -p "$corpus"
  rm -rf "$work" && mkdir -p "$work"
  if "$target" -runs=0 "${options[@]}" "$corpus" >"$log" 2>&1 &&
    "$target" -max_total_time="$FUZZ_SECONDS" -timeout=10 -rss_limit_mb=2048 "${options[@]}" \
      -artifact_prefix="$out/findings/$name-" "$work" "$corpus" >>"$log" 2>&1; then
    echo "== $name: $(ls "$corpus" | wc -l) saved inputs replayed; $(grep -o 'Done [0-9]* runs' "$log" | tail -1)"
  else
    cat "$log"
    echo "== $name: FAILED (log: $log)"
    return 1
  fi
}
export -f fuzz_one
# A runtime error UBSan reports ends the run as a finding instead of scrolling past.
export out FUZZ_SECONDS="${FUZZ_SECONDS:-20}" UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
ls "$out"/fuzz/fuzz_* | xargs -P "$(nproc)" -I{} bash -c 'fuzz_one "$1"' _ {}
