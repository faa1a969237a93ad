#!/usr/bin/env bash
# Footprint of the program as a user runs it, with everything shown, against a
# bare Qt window, under Xvfb with openbox and a tray (trayer):
#   bench/footprint_all.sh [BUILD_DIR] [IDLE_SECONDS]
# BUILD_DIR (default build) holds Varnelo and bench/bare_window (configure
# with -DVARNELO_BENCH=ON); IDLE_SECONDS (default 60) is each idle window.
#
# The run, acting as the user with xdotool:
#   1. the bar starts with its tray icon; the feed polls the data server (demo
#      mode: prices moving) every 5 s;
#   2. all nineteen extra bars are shown the way a user shows them: the bar's
#      menu, "系统设置", the bars page, each box ticked, OK;
#   3. memory and idle CPU, with a bare window and a bare window woken by an
#      empty 50 ms timer (the bar's docking cadence) beside it;
#   4. every window opened through its own entry and closed with Alt+F4:
#      market window (double click on the bar), quote detail with its browser
#      (double click on an instrument bar), daily information (the bar's
#      information image), the two information browsers and the alarm window
#      (the function panel), settings dialog, converter and hot-key window
#      (the bar's menu);
#   5. the same figures again, and the helper processes (the browser program, QtWebEngineProcess)
#      still running under Varnelo.
# Idle CPU is printed for the bare windows and Varnelo. Memory is Private_Dirty,
# Private_Clean and Pss (/proc/<pid>/smaps_rollup) beside VmRSS, for Varnelo and
# for the floor window (bare_window --text --curl: the bar's Chinese caption
# shown and libcurl started; measured beside the two bare windows before Varnelo
# starts), as ratios Varnelo / floor (lower is better); after the windows also
# against at rest. CPU is on-CPU time of all threads
# from /proc/<pid>/task/*/schedstat (nanoseconds), in slices of 0.25 s;
# "between feed ticks" is the mean of the quietest 80% of the slices.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
idle=${2:-60}
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
source bench/footprint_lib.sh
# The browser engine refuses its sandbox as root (containers).
[ "$(id -u)" = 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1

log() { echo "# $*" >&2; }
oncpu() {
  local t=0 f a
  for f in /proc/$1/task/*/schedstat; do read -r a _ < "$f" 2>/dev/null && t=$((t + a)); done
  echo $t
}
# Samples the three programs over $idle seconds; prints for each
# "averaged between-ticks" in % of one core.
sample_cpu() {
  local i b0 b1 a0 f0 f1 a1 t0 t1 slices=$((idle * 4))
  : > "$work/slices"
  b0=$(oncpu $bare); f0=$(oncpu $ticker); a0=$(oncpu $app); t0=${EPOCHREALTIME/./}
  for i in $(seq $slices); do
    sleep 0.25
    b1=$(oncpu $bare); f1=$(oncpu $ticker); a1=$(oncpu $app); t1=${EPOCHREALTIME/./}
    echo "$((b1 - b0)) $((f1 - f0)) $((a1 - a0)) $(((t1 - t0) * 1000))" >> "$work/slices"
    b0=$b1; f0=$f1; a0=$a1; t0=$t1
  done
  local w tot quiet
  w=$(awk '{w += $4} END {print w}' "$work/slices")
  for c in 1 2 3; do
    tot=$(awk -v c=$c '{t += $c} END {print t}' "$work/slices")
    quiet=$(awk -v c=$c '{print $c}' "$work/slices" | sort -n |
      awk '{v[NR] = $1} END {k = int(NR * 0.8); for (i = 1; i <= k; i++) q += v[i]; print q, k / NR}')
    awk -v w="$w" -v t="$tot" -v q="${quiet% *}" -v f="${quiet#* }" \
      'BEGIN {printf "%.3f %.3f ", 100 * t / w, 100 * q / (w * f)}'
  done
  echo
}

window_of() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1; }
wait_window() {
  local i id
  for i in $(seq 200); do
    id=$(window_of "$1") && [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
# Closes the window titled $1 with Alt+F4 through the window manager.
close_window() {
  local id i
  id=$(window_of "$1") || return 0
  [ -n "$id" ] || return 0
  xdotool windowactivate --sync "$id" >/dev/null 2>&1 || xdotool windowfocus --sync "$id" 2>/dev/null || true
  xdotool key --clearmodifiers alt+F4 || true
  for i in $(seq 100); do
    [ -z "$(window_of "$1")" ] && return 0
    sleep 0.1
  done
  log "window '$1' did not close"
}
bar_window() { window_of '^Varnelo$'; }
# Opens the bar's menu and picks its N-th entry (keyboard, from the top).
menu_pick() {
  local bar
  bar=$(bar_window)
  xdotool mousemove --window "$bar" 150 40 click 3
  sleep 1
  xdotool key --delay 60 $(printf 'Down %.0s' $(seq "$1")) Return
}
opened=()
# Opens a window with the command $2, waits for the title $1, lets it settle
# and closes it.
open_close() {
  local title=$1
  shift
  "$@"
  if wait_window "$title" >/dev/null; then
    sleep "${settle:-4}"
    opened+=("$title")
    close_window "$title"
  else
    log "window '$title' did not open"
  fi
  sleep 1
}

# The three programs; the floor window beside the two bare windows before Varnelo starts.
"$build/bench/bare_window" & bare=$!
"$build/bench/bare_window" --timer 50 & ticker=$!
pids+=($bare $ticker)
for p in $bare $ticker; do
  until xdotool search --onlyvisible --pid $p >/dev/null 2>&1; do sleep 0.05; done
done
least_mem=$(least_mem_kb)
"$folder/Varnelo" & app=$!
pids+=($app)
t=$(now_ms); wait_mapped "$t" Varnelo >/dev/null
sleep 8

# All nineteen bars, through the settings dialog's bars page.
menu_pick 1
dlg=$(wait_window '^系统设置$')
# Beside the bar and the bars' column, which stay on top of it.
xdotool windowmove --sync "$dlg" 740 60 2>/dev/null || xdotool windowmove "$dlg" 740 60
sleep 1
px() { echo $(($1 / 15)); }
xdotool mousemove --window "$dlg" $(($(px 93) + 60)) $(($(px 1400) + 14)) click 1
sleep 0.5
page_x=$(px 2280) page_y=$(px 240)
for box in 120:1440 120:1920 120:2400 120:2880 120:3360 120:3840 \
           1800:1440 1800:1920 1800:2400 1800:2880 1800:3360 1800:3840 \
           3720:1440 3720:1920 3720:2400 3720:2880 3720:3360 120:720 2280:720; do
  xdotool mousemove --window "$dlg" $((page_x + $(px ${box%:*}) + 7)) $((page_y + $(px ${box#*:}) + 8)) click 1
  sleep 0.2
done
xdotool mousemove --window "$dlg" $(($(px 3720) + 36)) $(($(px 5520) + 12)) click 1
sleep 3
shown=$(xdotool search --onlyvisible --pid $app 2>/dev/null | while read -r w; do
  xdotool getwindowgeometry "$w" 2>/dev/null | grep -q "Geometry: 275x19" && echo "$w" || true; done | wc -l)
log "extra bars shown: $shown"
sleep 5

log "idle window 1 (${idle} s)"
read -r b_avg b_q f_avg f_q a_avg a_q < <(sample_cpu)
rest_mem=$(mem_kb $app)

# Every window once, through its own entry.
settle=6
open_close '^综合看盘' xdotool mousemove --window "$(bar_window)" 120 22 click --repeat 2 --delay 80 1
# The first instrument bar: the highest bar of the bars' size.
first=$(xdotool search --onlyvisible --pid $app 2>/dev/null | while read -r w; do
  g=$(xdotool getwindowgeometry --shell "$w" 2>/dev/null) || continue
  eval "$g"; if [ "$WIDTH" = 275 ] && [ "$HEIGHT" = 19 ]; then echo "$Y $w"; fi; done | sort -n | head -n1 | cut -d' ' -f2)
if [ -n "$first" ]; then
  open_close '^美元指数|^数据走势图及K线图' xdotool mousemove --window "$first" 250 9 click --repeat 2 --delay 80 1
fi
open_close '^今日资讯' xdotool mousemove --window "$(bar_window)" 263 12 click 1
panel_button() {
  xdotool mousemove --window "$(bar_window)" 262 32 click 1
  local p
  p=$(wait_window '^Cpanel$') || return 0
  sleep 0.5
  xdotool mousemove --window "$p" "$1" "$2" click 1
}
open_close '^声信报警' panel_button 223 52
open_close '^股指期货' panel_button 53 52
open_close '^图表走势' panel_button 138 52
settle=3
open_close '^系统设置$' menu_pick 1
open_close '^美元金 - 本币金 转换$' menu_pick 2
open_close '^热键设置$' menu_pick 7
sleep 10

log "idle window 2 (${idle} s)"
read -r b2_avg b2_q f2_avg f2_q a2_avg a2_q < <(sample_cpu)
after_mem=$(mem_kb $app)
left=$(( $(helpers $app QtWebEngine) + $(helpers $app varnelo-browser) ))
kill $bare $ticker $app; wait $bare $ticker $app 2>/dev/null || true

load="load average $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
echo "Varnelo / bare window or floor window; lower is better for every ratio ($load; demo feed: $demo)"
echo "extra bars shown: $shown of 19; windows opened and closed: ${#opened[@]} (${opened[*]})"
awk -v ba=$b_avg -v bq=$b_q -v fa=$f_avg -v fq=$f_q -v aa=$a_avg -v aq=$a_q \
    -v ba2=$b2_avg -v bq2=$b2_q -v fa2=$f2_avg -v fq2=$f2_q -v aa2=$a2_avg -v aq2=$a2_q -v s=$idle -v left=$left 'BEGIN {
  printf "bar, tray, feed and the 19 bars:\n"
  printf "  idle CPU averaged over %d s  bare %.3f%% | bare+50 ms timer %.3f%% | Varnelo %.3f%%  (goal under 0.5%%)\n", s, ba, fa, aa
  printf "  idle CPU between feed ticks  bare %.3f%% | bare+50 ms timer %.3f%% | Varnelo %.3f%%  (goal under 0.2%%)\n", bq, fq, aq
  printf "after every window was opened and closed once:\n"
  printf "  idle CPU averaged over %d s  bare %.3f%% | bare+50 ms timer %.3f%% | Varnelo %.3f%%\n", s, ba2, fa2, aa2
  printf "  idle CPU between feed ticks  bare %.3f%% | bare+50 ms timer %.3f%% | Varnelo %.3f%%\n", bq2, fq2, aq2
  printf "  helper processes left        %d (browser program and QtWebEngineProcess) under Varnelo (goal 0)\n", left
}'
echo "memory, the bar, tray, feed and the 19 bars at rest, and after every window was opened and closed once:"
mem_table "$least_mem" "$rest_mem" "$after_mem" "after every window"
