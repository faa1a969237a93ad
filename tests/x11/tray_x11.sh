#!/usr/bin/env bash
# The tray icon on a real X server (Xvfb) with a window manager (openbox) and
# a tray host (trayer): the program runs without a host and gets its icon when
# one appears or is replaced; the icon appears once and stays one icon through a
# minute of refreshes, shows its tip, opens the market window on a left
# double click and the popup menu on a right click; the menu's items open
# their windows, copy their texts to the clipboard (read back with xclip) and
# end the program with exit code 0 after saving the bar's position.
# Usage: tray_x11.sh BUILD_DIR [SECONDS_OF_REFRESHES]
set -euo pipefail
build=$1
watch_seconds=${2:-60}
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
pids=()
cleanup() { kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

source "$here/scripts/lib/desktop.sh"
start_desktop 1024x768
# No quotes arrive: the copied texts are those of a feed that has sent nothing yet.
curl -fsS "http://127.0.0.1:$port/_control?mode=empty" >/dev/null

start_window_manager

folder=$work/prog
mkdir -p "$folder"
cp "$build/Varnelo" "$folder/"
printf '[Hosts]\r\nDataHost=127.0.0.1:%s\r\nWebHost=web.test\r\n' "$port" > "$folder/hosts.ini"
printf '[Position]\r\nmainx=4500\r\nmainy=3000\r\n[PersonSet]\r\nbank=icbc\r\nshowtype=1\r\ntrayicon=1\r\ntrayprice=1\r\nminisite=1\r\n' \
  > "$folder/OptionSet.ini"
"$folder/Varnelo" >"$work/app.out" 2>&1 &
app=$!
pids+=($app)

# Visible windows of the program with their type, size, place and whether they
# bypass the window manager: "id type w h x y override".
windows_of_app() {
  local w type geo
  for w in $(xdotool search --onlyvisible --pid "$app" 2>/dev/null); do
    type=$(xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | sed -n 's/^[^=]*= _NET_WM_WINDOW_TYPE_\([A-Z_]*\).*/\1/p')
    geo=$(xwininfo -id "$w" 2>/dev/null | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
      /Width:/{w=$NF} /Height:/{h=$NF} /Override Redirect/{o=$NF} END{print w, h, x, y, o}')
    echo "$w ${type:-NONE} $geo"
  done
}
# The tray icon: the program's small window docked in the tray host.
tray_icons() { windows_of_app | awk '$3 <= 64 && $4 <= 64 && $6 > 700'; }
wait_for() { # seconds, description, command...
  local t=$1 what=$2; shift 2
  for _ in $(seq $((t * 20))); do "$@" && return 0; sleep 0.05; done
  fail "$what"
}
has_title() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
# (Captured first: with pipefail an early-quitting grep would fail the listing.)
shows() { local all; all=$(windows_of_app); grep -q "$1" <<<"$all"; }
# A menu: a tall window that bypasses the window manager.
menu_open() { local all; all=$(windows_of_app); awk '$7 == "yes" && $4 >= 150 {f = 1} END {exit !f}' <<<"$all"; }
menu_closed() { ! menu_open; }
one_icon() { [ "$(tray_icons | wc -l)" -eq 1 ]; }

# Without a tray host the program runs without its icon ...
bar_shown() { shows ' 275 45 '; }
wait_for 20 "no bar" bar_shown
bar=$(windows_of_app | awk '$3 == 275 && $4 == 45 {print $1}' | head -n1)
sleep 2
[ -z "$(tray_icons)" ] || fail "an icon without a tray host"
# ... and gets it as soon as a host appears, and again when the host is replaced.
start_tray
wait_for 20 "the tray icon did not appear when the tray host did" one_icon
kill "$trayer_pid"
wait "$trayer_pid" 2>/dev/null || true
start_tray
wait_for 20 "the tray icon did not come back to a new tray host" one_icon
icon=$(tray_icons | awk '{print $1}')
read -r ix iy < <(tray_icons | awk '{print $5 + int($3 / 2), $6 + int($4 / 2)}')

# A minute of refreshes: still the one icon, the same window.
end=$((SECONDS + watch_seconds))
while [ $SECONDS -lt $end ]; do
  # One listing per check: two would race with windows that come and go.
  icons=$(tray_icons)
  n=$(grep -c . <<<"$icons" || true)
  [ "$n" -eq 1 ] || fail "$n tray icons after $((watch_seconds - end + SECONDS)) s"
  [ "$(awk '{print $1}' <<<"$icons")" = "$icon" ] || fail "the tray icon was replaced"
  sleep 2
done

# Its tip shows the quote.
xdotool mousemove "$((ix - 2))" "$((iy - 2))"
sleep 0.2
xdotool mousemove "$ix" "$iy"
tooltip_shown() { shows TOOLTIP; }
wait_for 10 "no tooltip over the tray icon" tooltip_shown
xdotool mousemove 500 300
sleep 0.3

# Left double click: the market window.
xdotool mousemove "$ix" "$iy" click --repeat 2 --delay 80 1
wait_for 10 "double click did not show the market window" has_title '^综合看盘 Varnelo$'

# Right click: the popup menu; its first item shows the settings dialog.
popup() { # x y
  xdotool mousemove "$1" "$2" click 3
  wait_for 10 "no popup menu at $1,$2" menu_open
}
popup "$ix" "$iy"
xdotool key Down Return
wait_for 10 "系统设置 did not show the settings dialog" has_title '^系统设置$'
wait_for 5 "the menu stayed open" menu_closed

expected_text() { local IFS=$'\n'; local all="$*"; printf '%s' "${all//$'\n'/$'\r\n'}"; }
clip() { xclip -o -selection clipboard 2>/dev/null || true; }
same_clip() { [ "$(clip | od -An -tx1)" = "$(printf '%s' "$1" | od -An -tx1)" ]; }

popup "$ix" "$iy"
xdotool key Down Down Down Down Down Right Return
icbc=$(expected_text '〓 工行纸黄金 〓 ' '-------- 　人民币　 --------' '买入价： 卖出价：' '中间价： 开盘价：' \
  '最高价： 最低价：' '涨跌：　　()' '-------- 　美元金　 --------' '买入价： 卖出价：' '中间价： 开盘价：0.00' \
  '最高价： 最低价：' '涨跌：　　()' '' 'Varnelo web.test')
wait_for 5 "工商银行价格 did not copy the ICBC text: $(clip | od -c | head -n 5)" same_clip "$icbc"

popup "$ix" "$iy"
xdotool key Down Down Down Down Down Right Down Down Down Down Return
dini=$(expected_text '〓 美元指数 〓 ' '' '当前价:' '今开盘: 昨收盘:' '最高价: 最低价:' '涨跌:　()' '' 'Varnelo   web.test')
wait_for 5 "美元指数 did not copy the dollar index text: $(clip | od -c | head -n 5)" same_clip "$dini"

# The bar's own right button opens the same menu: the converter.
read -r bx by < <(windows_of_app | awk -v id="$bar" '$1 == id {print $5 + 150, $6 + 5}')
popup "$bx" "$by"
xdotool key Down Down Return
wait_for 10 "美元人民币换算 did not show the converter" has_title '^美元金 - 本币金 转换$'

# Exit: every window closes, the position is saved, the process ends with 0.
xdotool windowmove "$bar" 360 240
bar_moved() { shows "^$bar [A-Z_]* 275 45 360 240 "; }
wait_for 5 "the bar did not move" bar_moved
popup "$ix" "$iy"
xdotool key Up Return
rc=0
for _ in $(seq 200); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
kill -0 "$app" 2>/dev/null && fail "退出 did not end the program"
wait "$app" || rc=$?
[ "$rc" -eq 0 ] || fail "exit code $rc"
saved=$(tr -d '\r' <"$folder/OptionSet.ini")
grep -qx 'mainx=5400' <<<"$saved" || fail "mainx not saved: $(grep mainx <<<"$saved")"
grep -qx 'mainy=3600' <<<"$saved" || fail "mainy not saved: $(grep mainy <<<"$saved")"
echo "tray_x11: 1 passed, 0 failed"
