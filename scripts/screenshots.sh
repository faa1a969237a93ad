#!/usr/bin/env bash
# Takes a picture of the bar in every skin, each with a bank logo, under a
# virtual X display, and pictures of the market window, into docs/.  Usage: scripts/screenshots.sh [BUILD_DIR]
# (default build/, made by scripts/build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=docs
mkdir -p "$out"
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
source scripts/lib/desktop.sh
start_desktop 800x300
display=$DISPLAY

shots=()
for pair in blue:icbc black:boc green:ccb grown:icbc yellow:boc gold:ccb; do
  skin=${pair%%:*}
  bank=${pair##*:}
  folder=$work/$skin
  mkdir -p "$folder"
  cp "$build/Varnelo" "$folder/"
  printf '[Hosts]\r\nDataHost=127.0.0.1:%s\r\n' "$port" > "$folder/hosts.ini"
  printf '[Position]\r\nmainx=1500\r\nmainy=1500\r\n[PersonSet]\r\nbgstyle=%s\r\nbank=%s\r\ntrayicon=0\r\n' \
    "$skin" "$bank" > "$folder/OptionSet.ini"
  "$folder/Varnelo" &
  app=$!
  sleep 3.5
  import -display "$display" -window root -crop 275x45+100+100 +repage "$out/skin-$skin.png"
  kill $app 2>/dev/null || true
  wait $app 2>/dev/null || true
  shots+=("$out/skin-$skin.png")
done
convert "${shots[@]}" -background '#d8dde6' -splice 0x6 -append -bordercolor '#d8dde6' -border 6 "$out/skins.png"
echo "wrote $out/skins.png"

# The bar with moving prices, as the run command shows it: the server in demo mode, a price every
# 5 seconds, three pictures 6 seconds apart.
curl -s --noproxy '*' "http://127.0.0.1:$port/_control?demo=1" >/dev/null
folder=$work/live
mkdir -p "$folder"
cp "$build/Varnelo" "$folder/"
printf '[Hosts]\r\nDataHost=127.0.0.1:%s\r\n' "$port" > "$folder/hosts.ini"
printf '[Position]\r\nmainx=1500\r\nmainy=1500\r\n[PersonSet]\r\nbgstyle=blue\r\nbank=icbc\r\nshowtype=1\r\npricese=1\r\ntextchange=1\r\ntrayicon=0\r\n' \
  > "$folder/OptionSet.ini"
"$folder/Varnelo" &
app=$!
sleep 4.5
live=()
for n in 1 2 3; do
  import -display "$display" -window root -crop 275x45+100+100 +repage "$work/live-$n.png"
  live+=("$work/live-$n.png")
  sleep 6
done
kill $app 2>/dev/null || true
wait $app 2>/dev/null || true
convert "${live[@]}" -background '#d8dde6' -splice 0x6 -append -bordercolor '#d8dde6' -border 6 "$out/bar-live.png"
echo "wrote $out/bar-live.png"

# The title strip in its three looks, the daily-information popup and the
# quote-detail window, taken by their tests on a desktop of their own.
VARNELO_SHOTS=$PWD/$out bash tests/x11/run_x11.sh "$build/tests/x11/tst_toolkit_x11" stripLooks >/dev/null
convert "$out/titlebar-normal.png" "$out/titlebar-hover.png" "$out/titlebar-pressed.png" \
  -background '#d8dde6' -splice 0x6 -append -bordercolor '#d8dde6' -border 6 "$out/titlebar.png"
VARNELO_SHOTS=$PWD/$out bash tests/x11/run_x11.sh "$build/tests/x11/tst_minisite_x11" \
  rightClickOpensNoMenu detailWindowOnTheDesktop >/dev/null
echo "wrote $out/titlebar.png $out/minisite.png $out/detail.png"
VARNELO_SHOTS=$PWD/$out bash tests/x11/run_x11.sh "$build/tests/x11/tst_setoption_x11" pagePictures >/dev/null
echo "wrote $out/settings-{display,quotes,bars,holdings,proxy}.png"
VARNELO_SHOTS=$PWD/$out bash tests/x11/run_x11.sh "$build/tests/x11/tst_marketpages_x11" >/dev/null
echo "wrote $out/zoushi.png $out/zixun.png $out/guzhi.png $out/kanpan.png"

# The market window of the running program with live data from the data server (still in demo
# mode), opened by a double click on the bar as a user opens it, on a display large enough for it;
# taken once the week charts have come and a few live points have been added.
start_xvfb 1024x768
folder=$work/market
mkdir -p "$folder"
cp "$build/Varnelo" "$folder/"
printf '[Hosts]\r\nDataHost=127.0.0.1:%s\r\nWebHost=127.0.0.1:%s\r\n' "$port" "$port" > "$folder/hosts.ini"
printf '[Position]\r\nmainx=1500\r\nmainy=1500\r\n[PersonSet]\r\nbgstyle=blue\r\nbank=icbc\r\npricese=1\r\ndatase=0\r\ntrayicon=0\r\nminisite=1\r\n' \
  > "$folder/OptionSet.ini"
"$folder/Varnelo" &
app=$!
sleep 5
xdotool mousemove 300 104 click --repeat 2 --delay 60 1
sleep 16
market=$(xdotool search --name '综合看盘' | head -n1)
import -window "$market" "$out/market-live.png"
kill $app 2>/dev/null || true
wait $app 2>/dev/null || true
echo "wrote $out/market-live.png"

# The market window with a week's chart and both overlays, drawn offscreen by its test program.
QT_QPA_PLATFORM=offscreen VARNELO_SCREENSHOT="$PWD/$out/market-chart.png" \
  "$build/tests/market/tst_marketwindow" screenshot >/dev/null
echo "wrote $out/market-chart.png"
