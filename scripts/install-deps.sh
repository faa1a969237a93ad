#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing Varnelo needs.
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
packages=(
  # build
  cmake ninja-build g++ pkg-config clang clang-format
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libgl-dev
  libcurl4-openssl-dev libssl-dev libx11-dev
  qt6-webengine-dev libqt6webenginecore6-bin qt6-charts-dev qt6-multimedia-dev
  ccache
  # run
  fonts-wqy-zenhei fonts-liberation
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  # tests, benchmarks and the demo
  xvfb xauth openbox xdotool xclip x11-utils imagemagick python3
  zlib1g-dev libpng-dev libclang-rt-14-dev
  trayer python3-aiosmtpd python3-pyftpdlib openssl
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
