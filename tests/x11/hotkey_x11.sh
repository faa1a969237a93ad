#!/usr/bin/env bash
# Runs the hot-key test program on its own virtual display with a window
# manager and a tray host. Usage: hotkey_x11.sh TEST_PROGRAM [test functions]
set -euo pipefail
program=$1
shift
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
pids=()
cleanup() { kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

source "$here/scripts/lib/desktop.sh"
start_desktop 1024x768
start_window_manager
trayer --edge bottom --align right --widthtype pixel --width 120 --heighttype pixel --height 24 \
  >/dev/null 2>&1 &
pids+=($!)
until xdotool search --classname trayer >/dev/null 2>&1; do sleep 0.05; done
# The hot key opens the daily-information popup, whose browser needs these as root.
[ "$(id -u)" = 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu
QT_QPA_PLATFORM=xcb "$program" "$@"
