#!/usr/bin/env bash
# Installs what is needed, builds, checks the formatting and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's python3 first: the test servers use its packages.
export PATH=/usr/bin:$PATH
bash scripts/install-deps.sh
bash scripts/build.sh
bash scripts/check-format.sh
# Tests never reach a proxy named in the environment.
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY
export QT_QPA_PLATFORM=offscreen
# Browser windows: no sandbox when run as root (it refuses to start otherwise), no GPU.
[ "$(id -u)" = 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu
ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 300
