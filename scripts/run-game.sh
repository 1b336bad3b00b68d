#!/usr/bin/env bash
# Builds the game and runs it; arguments go to the game (for example --headless). Relative paths in them, and
# the pictures a scripted input takes, are those of the folder it is run from. The build is scripts/build.sh's,
# so scripts/test.sh afterwards reuses it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh" skerrowin
exec "$root/build/apps/skerrowin" "$@"
