#!/usr/bin/env bash
# Runs one test program on its own virtual X display (no window manager).
# Usage: on_x11.sh PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
pids=()
cleanup() { kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
source "$here/scripts/lib/desktop.sh"
start_desktop 1024x768
QT_QPA_PLATFORM=xcb "$1"
