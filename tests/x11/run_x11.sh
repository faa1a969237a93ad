#!/usr/bin/env bash
# Runs one test program on its own virtual X display with the openbox window
# manager, its own runtime folder and the xcb platform; everything started
# here ends with it. Usage: run_x11.sh PROGRAM [ARGS...]
set -euo pipefail
work=$(mktemp -d)
pids=()
cleanup() { kill "${pids[@]}" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
trap "exit 143" TERM INT
# shellcheck source=../../scripts/lib/desktop.sh
source "$(dirname "$0")/../../scripts/lib/desktop.sh"
start_xvfb 1024x768
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" && chmod 700 "$XDG_RUNTIME_DIR"
start_window_manager
export QT_QPA_PLATFORM=xcb
"$@"
