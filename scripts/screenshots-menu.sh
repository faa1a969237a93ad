#!/usr/bin/env bash
# Takes pictures of the popup menu (with its copy submenu open), the function
# panel and the tray tip under a virtual X display with a window manager and
# a tray, into docs/.  Usage: scripts/screenshots-menu.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=docs
mkdir -p "$out"
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
source scripts/lib/desktop.sh
start_desktop 640x480
start_window_manager
start_tray

folder=$work/prog
mkdir -p "$folder"
cp "$build/Varnelo" "$folder/"
printf '[Hosts]\r\nDataHost=127.0.0.1:%s\r\nWebHost=127.0.0.1:%s\r\n' "$port" "$port" > "$folder/hosts.ini"
printf '[Position]\r\nmainx=600\r\nmainy=600\r\n[PersonSet]\r\nbank=icbc\r\nshowtype=1\r\nalphano=255\r\ntrayicon=1\r\ntrayprice=1\r\nminisite=1\r\n' \
  > "$folder/OptionSet.ini"
"$folder/Varnelo" >/dev/null 2>&1 &
app=$!
pids+=($app)
xdotool search --sync --onlyvisible --name '^Varnelo$' >/dev/null
sleep 4

# The menu from the bar's right button, the copy submenu open.
xdotool mousemove 190 45 click 3
sleep 0.6
xdotool key Down Down Down Down Down Right
sleep 0.6
import -window root -crop 460x420+30+30 +repage "$out/menu.png"
xdotool key Escape Escape
sleep 0.4

# The function panel under the bar, one key lit.
xdotool mousemove 300 72 click 1
sleep 0.6
xdotool mousemove 170 215
sleep 0.2
xdotool mousemove 172 217
sleep 0.4
import -window root -crop 300x340+30+30 +repage "$out/panel.png"
xdotool mousemove 300 72 click 1
sleep 0.4

# The tray tip.
icon=$(xdotool search --onlyvisible --pid "$app" | while read -r w; do
  xwininfo -id "$w" | awk -v w="$w" '/Width:/{x=$NF} /Height:/{y=$NF} END{if (x <= 64 && y <= 64) print w}'
done | head -n1)
if [ -n "$icon" ]; then
  eval "$(xdotool getwindowgeometry --shell "$icon")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
  sleep 2
  import -window root -crop 400x190+240+290 +repage "$out/tray-tip.png"
fi
echo "wrote $out/menu.png $out/panel.png $out/tray-tip.png"
