#!/usr/bin/env bash
# Installs the Debian packages the project builds and runs with.
set -euo pipefail
if [[ $EUID -ne 0 ]]; then
  exec sudo "$0" "$@"
fi
export DEBIAN_FRONTEND=noninteractive
# A freshly booted machine often updates its packages by itself: while that holds the package manager's lock,
# wait for it (LOCK_WAIT seconds at most, default 600) instead of failing at once.
apt_get() {
  local deadline=$((SECONDS + ${LOCK_WAIT:-600})) errors
  errors="$(mktemp)"
  until LC_ALL=C apt-get "$@" 2>"$errors"; do
    cat "$errors" >&2
    if ! grep -q 'Could not get lock' "$errors" || ((SECONDS >= deadline)); then
      rm -f "$errors"
      return 1
    fi
    echo "deps.sh: the package manager is busy; trying again in 5 seconds" >&2
    sleep 5
  done
  cat "$errors" >&2
  rm -f "$errors"
}
apt_get update -q
packages=(g++ cmake ninja-build python3 pkg-config ccache libgtest-dev libgmock-dev libbenchmark-dev libpugixml-dev
  nlohmann-json3-dev zlib1g-dev libssl-dev libcurl4-openssl-dev libcairo2-dev libpango1.0-dev
  fonts-dejavu-core libpng-dev libturbojpeg0-dev libgif-dev libsdl2-dev libsdl2-mixer-dev libfmt-dev
  xvfb xauth imagemagick clang libclang-rt-14-dev libboost-graph-dev chromium libgeoclue-2-dev librsvg2-dev
  libx11-dev libxext-dev libxcomposite-dev libxdamage-dev libxfixes-dev)
# The program links neither libcurl, libcrypto, libssl, libturbojpeg, giflib, SDL2, SDL2_mixer nor the X client
# libraries: it loads each when a run first needs it, from the runtime packages these -dev packages bring (libcurl4,
# libssl3, libturbojpeg0, libgif7, libsdl2-2.0-0, libsdl2-mixer-2.0-0, libx11-6, libxext6, libxcomposite1, libxdamage1,
# libxfixes3), which must stay installed; the -dev packages give the headers. The browser draws its pages on a
# private display of Xvfb's (xvfb), which the game reads them from.
# The formatter scripts/test.sh checks the sources with.
packages+=(clang-format)
# The window manager .ci/run plays the windowed game under, and xwininfo, which watches its windows; xdotool
# presses keys and clicks in such a window when the game is played there by hand.
packages+=(openbox x11-utils xdotool)
# The game's Debian package (`cpack -G DEB`): CPack finds what the program links with dpkg-shlibdeps (dpkg-dev),
# which it picks the program out with (file), and .ci/run checks the package with lintian, its desktop entry with
# desktop-file-validate (desktop-file-utils) and its AppStream description with appstreamcli (appstream). The
# build draws the icon's sizes with rsvg-convert (librsvg2-bin).
packages+=(dpkg-dev file lintian desktop-file-utils appstream librsvg2-bin)
# Node.js for the tracker page's test harness: Debian's, unless the machine has one already (some bring a
# Node.js package that holds npm itself and refuses Debian's npm beside it).
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
apt_get install -y -q --no-install-recommends "${packages[@]}"
# The tracker page's own packages (tests and playing against a store), exactly as the lock file has them;
# their install scripts are not run.
if [[ -n "${SUDO_USER:-}" ]]; then
  sudo -u "$SUDO_USER" npm ci --ignore-scripts --no-audit --no-fund --prefix "$(dirname "$0")/../tests/tracker-page"
else
  npm ci --ignore-scripts --no-audit --no-fund --prefix "$(dirname "$0")/../tests/tracker-page"
fi
