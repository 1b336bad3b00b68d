#!/usr/bin/env bash
# Builds the game and runs it; arguments go to the game (for example --headless). Relative paths in them, and
# the pictures a scripted input takes, are those of the folder it is run from.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
cmake --build "$root/build" --target skerrowin
exec "$root/build/apps/skerrowin" "$@"
