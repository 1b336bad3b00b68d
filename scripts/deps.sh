#!/usr/bin/env bash
# Installs the Debian packages the project builds and runs with.
set -euo pipefail
if [[ $EUID -ne 0 ]]; then
  exec sudo "$0" "$@"
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends \
  g++ cmake ninja-build python3 pkg-config ccache libgtest-dev libgmock-dev libbenchmark-dev libpugixml-dev \
  nlohmann-json3-dev zlib1g-dev libssl-dev libcurl4-openssl-dev libcairo2-dev libpango1.0-dev \
  fonts-dejavu-core libpng-dev libturbojpeg0-dev libgif-dev libsdl2-dev libsdl2-mixer-dev libfmt-dev \
  xvfb xauth imagemagick clang libclang-rt-14-dev libboost-graph-dev chromium libgeoclue-2-dev nodejs npm \
  librsvg2-dev
# The tracker page's own packages (tests and playing against a store), exactly as the lock file has them;
# their install scripts are not run.
if [[ -n "${SUDO_USER:-}" ]]; then
  sudo -u "$SUDO_USER" npm ci --ignore-scripts --no-audit --no-fund --prefix "$(dirname "$0")/../tests/tracker-page"
else
  npm ci --ignore-scripts --no-audit --no-fund --prefix "$(dirname "$0")/../tests/tracker-page"
fi
