#!/usr/bin/env bash
# The bar on a real X server (Xvfb): it appears where it was saved, docks at
# the top edge and comes down when the pointer touches the strip left on the
# screen. Usage: bar_x11.sh BUILD_DIR
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
pids=()
cleanup() { kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

source "$here/scripts/lib/desktop.sh"
start_desktop 1024x768

# Starts the program in a folder with the given stored position; sets bar to the bar's window id.
start_bar() {
  local folder=$work/p$1
  mkdir -p "$folder"
  cp "$build/Varnelo" "$folder/"
  printf '[Hosts]\r\nDataHost=127.0.0.1:%s\r\n' "$port" > "$folder/hosts.ini"
  printf '[Position]\r\nmainx=%s\r\nmainy=%s\r\n[PersonSet]\r\ntrayicon=0\r\nminisite=1\r\n' "$2" "$3" > "$folder/OptionSet.ini"
  "$folder/Varnelo" >/dev/null 2>&1 &
  app=$!
  pids+=($app)
  bar=$(xdotool search --sync --onlyvisible --name '^Varnelo$' | head -n1)
}
position() { xdotool getwindowgeometry "$1" | sed -n 's/ *Position: \([-0-9]*\),\([-0-9]*\).*/\1 \2/p'; }
expect_position() {
  local id=$1 want=$2 got
  for _ in $(seq 60); do
    got=$(position "$id")
    [ "$got" = "$want" ] && return 0
    sleep 0.05
  done
  fail "bar at '$got', expected '$want' ($3)"
}

xdotool mousemove 900 700
start_bar 1 3000 1500
expect_position "$bar" "200 100" "stored position, in twips"
kill "$app"; wait "$app" 2>/dev/null || true
until ! xdotool search --onlyvisible --name '^Varnelo$' >/dev/null 2>&1; do sleep 0.05; done

start_bar 2 6000 0
expect_position "$bar" "400 -42" "docked at the top edge"
xdotool mousemove 500 1
expect_position "$bar" "400 -1" "pulled down by the pointer"
xdotool mousemove 900 700
expect_position "$bar" "400 -42" "slid up again"
echo "bar_x11: 1 passed, 0 failed"
