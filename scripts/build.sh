#!/usr/bin/env bash
# Configures and builds Varnelo and its tests into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build build --parallel "$(nproc)"
