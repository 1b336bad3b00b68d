#!/usr/bin/env bash
# Builds the game and runs it; arguments go to the game (for example --headless).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target skerrowin
exec ./build/apps/skerrowin "$@"
