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
# "Private_Dirty Private_Clean Pss VmRSS" of process $1, in KiB. The first two are what only this
# process holds (written pages: heap, stacks, relocated data; pages of files no other process has
# in memory); Pss adds its share of the pages it maps with others; VmRSS counts every page in memory
# in full, also file pages that stay in the page cache whatever the program does.
mem_kb() {
  local m
  m=$(awk '/^Private_Dirty:/ {d = $2} /^Private_Clean:/ {c = $2} /^Pss:/ {p = $2}
           END {print d, c, p}' "/proc/$1/smaps_rollup")
  echo "$m $(rss_kb "$1")"
}
# mem_kb of the least a window holds that draws the bar's Chinese text and fetches over libcurl
# (bare_window --text --curl), five seconds after its window mapped. Run it beside the same
# programs the measured program will have beside it, and end it before that program starts: the
# pages two processes map are no longer private to either, and Pss splits them.
least_mem_kb() {
  local least t m
  "$build/bench/bare_window" --text --curl & least=$!
  until xdotool search --onlyvisible --pid $least >/dev/null 2>&1; do sleep 0.05; done
  sleep 5
  m=$(mem_kb $least)
  kill $least; wait $least 2>/dev/null || true
  echo "$m"
}
# Prints the memory figures, one line each: $1 the floor window's, $2 the program's at rest, $3
# the program's after the windows (each "Private_Dirty Private_Clean Pss VmRSS", as mem_kb prints
# them), as KiB and as ratios ours / floor (lower is better), the last also against at rest. $4
# names the windows.
mem_table() {
  awk -v f="$1" -v r="$2" -v a="$3" -v what="$4" 'BEGIN {
    split(f, F, " "); split(r, R, " "); split(a, A, " ")
    split("Private_Dirty Private_Clean Pss VmRSS", name, " ")
    printf "  KiB; ratio ours / floor (lower is better)   floor   | at rest          | %s\n", what
    for (i = 1; i <= 4; i++) {
      goal = i == 1 ? "  (goals: at rest at most 1.4x floor; after at most +10% against at rest)" : ""
      printf "  %-41s %7d | %7d (%s) | %7d (%s, %s against at rest)%s\n", name[i], F[i],
             R[i], ratio(R[i], F[i]), A[i], ratio(A[i], F[i]), change(A[i], R[i]), goal
    }
  }
  function ratio(a, b) { return b > 0 ? sprintf("%.2fx", a / b) : "-" }
  function change(a, b) { return b > 0 ? sprintf("%+.1f%%", 100 * (a - b) / b) : "-" }'
}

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
# Written to disk before the program starts: pages of a file not yet written back count as the
# private dirty memory of the process that maps them, until the system writes them (about 30 s).
sync "$folder"/*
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
