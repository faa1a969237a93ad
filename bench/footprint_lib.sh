# Sourced by bench/footprint.sh and bench/soak.sh: a virtual desktop with
# openbox and a tray (trayer), the data server (a second one in demo mode when
# the server has that mode), a program folder with Varnelo from $build, and
# the /proc readers. Needs $work, $build and the array pids.
source scripts/lib/desktop.sh
start_desktop 1280x800
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do sleep 0.05; done
trayer --edge bottom --align right --widthtype pixel --width 120 --heighttype pixel --height 24 \
  >/dev/null 2>&1 &
pids+=($!)
until xdotool search --classname trayer >/dev/null 2>&1; do sleep 0.05; done

# A second data server in demo mode, when the server knows one.
demo=no
if python3 tests/server/dataserver.py --help 2>/dev/null | grep -q -- '--demo'; then
  python3 tests/server/dataserver.py --port 0 --demo > "$work/demo.out" &
  pids+=($!)
  until grep -q '^PORT ' "$work/demo.out"; do sleep 0.05; done
  port=$(sed -n 's/^PORT //p' "$work/demo.out" | head -n1)
  demo=yes
fi

now_ms() { date +%s%3N; }
wait_mapped() {
  local start=$1 title=$2
  until xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1; do sleep 0.005; done
  echo $(( $(now_ms) - start ))
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }
# VmRSS of the least a window holds that draws the bar's Chinese text and
# fetches over libcurl, run alone and ended before the programs measured start:
# pages it mapped beside the program would be shared, and the program could not
# hand them back.
least_rss_kb() {
  local least t rss
  "$build/bench/bare_window" --text --curl & least=$!
  t=$(now_ms); wait_mapped "$t" BareWindow >/dev/null
  sleep 5
  rss=$(rss_kb $least)
  kill $least; wait $least 2>/dev/null || true
  echo "$rss"
}
pss_kb() { awk '/^Pss:/ {print $2}' "/proc/$1/smaps_rollup"; }
# Every process below $1 (children, grandchildren, ...) whose name starts with $2.
helpers() {
  local root=$1 name=$2 n=0 p
  for p in $(ps -e -o pid= -o ppid= | awk -v r="$root" '
      {parent[$1] = $2} END {for (p in parent) {q = p; while (q in parent && q != r && q > 1) q = parent[q]; if (q == r && p != r) print p}}'); do
    [[ $(cat "/proc/$p/comm" 2>/dev/null) == "$name"* ]] && n=$((n + 1))
  done
  echo $n
}

folder=$work/program
mkdir -p "$folder"
# The program folder as the run command makes it: with the alarm database and sound.
cp "$build/Varnelo" "$build/varnelo-browser" "$build"/libvarnelo_*.so "$build/Dazuvodi.mdb" "$build/clock.wav" "$folder/"
printf '[Hosts]\r\nDataHost=127.0.0.1:%s\r\nWebHost=127.0.0.1:%s\r\nInfoHost=127.0.0.1:%s\r\n' \
  "$port" "$port" "$port" > "$folder/hosts.ini"
# The bar away from the screen edges, where it would dock and hide.
printf '[PersonSet]\r\ntrayicon=1\r\nminisite=1\r\n[Position]\r\nmainx=6000\r\nmainy=4500\r\n' > "$folder/OptionSet.ini"


# Opens the market window by double-clicking the bar, waits 5 s, prints the
# resident memory of $1 with the window open and closes it with Alt+F4 through
# the window manager (an ordinary close). Fails when the window does not come.
market_open_close() {
  local app=$1 bar win rss
  bar=$(xdotool search --onlyvisible --name '^Varnelo$' | head -n1)
  xdotool mousemove --window "$bar" 120 22 click --repeat 2 --delay 80 1
  win=$(timeout 20 bash -c 'until id=$(xdotool search --onlyvisible --name "综合看盘" 2>/dev/null | head -n1) && [ -n "$id" ]; do sleep 0.1; done; echo $id') || return 1
  sleep 5
  rss=$(rss_kb "$app")
  # Alt+F4 to the focused window: the window manager's ordinary close.
  xdotool windowactivate --sync "$win" >/dev/null 2>&1 || xdotool windowfocus --sync "$win" || true
  xdotool key --clearmodifiers alt+F4 || true
  timeout 20 bash -c 'while xdotool search --onlyvisible --name "综合看盘" >/dev/null 2>&1; do sleep 0.1; done' || true
  echo "$rss"
}
