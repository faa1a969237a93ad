#!/usr/bin/env bash
# Start-up and idle cost of the bar against a bare Qt window, under Xvfb.
#   bench/startup.sh [BUILD_DIR] [IDLE_SECONDS]
# BUILD_DIR holds Varnelo and bench/bare_window (configure with -DVARNELO_BENCH=ON).
# Prints, in one run: time from exec to the first window mapped (the splash;
# for the bare window its only window; the second yardstick is the same window
# showing one Chinese caption), time from exec to the bar mapped, idle CPU over IDLE_SECONDS (default 60) and
# resident memory, and the ratios Varnelo / bare window.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
idle=${2:-60}
runs=5
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
source scripts/lib/desktop.sh
start_desktop 1280x800
now_ms() { date +%s%3N; }

# Waits until a mapped window with the given title exists; prints the ms since $1.
wait_mapped() {
  local start=$1 title=$2
  until xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1; do sleep 0.005; done
  echo $(( $(now_ms) - start ))
}

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

folder=$work/program
mkdir -p "$folder"
cp "$build/Varnelo" "$folder/"
printf '[Hosts]\r\nDataHost=127.0.0.1:%s\r\n' "$port" > "$folder/hosts.ini"
printf '[PersonSet]\r\ntrayicon=0\r\nminisite=1\r\n' > "$folder/OptionSet.ini"

bare_first=(); text_first=(); app_first=(); app_bar=()
for i in $(seq $runs); do
  t=$(now_ms); "$build/bench/bare_window" & pid=$!
  bare_first+=("$(wait_mapped "$t" BareWindow)")
  kill $pid; wait $pid 2>/dev/null || true
  t=$(now_ms); "$build/bench/bare_window" --text & pid=$!
  text_first+=("$(wait_mapped "$t" BareWindow)")
  kill $pid; wait $pid 2>/dev/null || true
  t=$(now_ms); "$folder/Varnelo" & pid=$!
  app_first+=("$(wait_mapped "$t" VADERODEVA)")
  app_bar+=("$(( $(wait_mapped "$t" Varnelo) - 1500 ))")
  kill $pid; wait $pid 2>/dev/null || true
done
bare_ms=$(printf '%s\n' "${bare_first[@]}" | median)
text_ms=$(printf '%s\n' "${text_first[@]}" | median)
first_ms=$(printf '%s\n' "${app_first[@]}" | median)
bar_ms=$(printf '%s\n' "${app_bar[@]}" | median)

# Idle: both programs side by side, measured over the same interval.
"$build/bench/bare_window" & bare=$!
"$folder/Varnelo" & app=$!
t=$(now_ms); wait_mapped "$t" Varnelo >/dev/null
sleep 5
hz=$(getconf CLK_TCK)
b0=$(cpu_ticks $bare); a0=$(cpu_ticks $app)
sleep "$idle"
b1=$(cpu_ticks $bare); a1=$(cpu_ticks $app)
bare_rss=$(rss_kb $bare); app_rss=$(rss_kb $app)
kill $bare $app; wait $bare $app 2>/dev/null || true

awk -v bm="$bare_ms" -v tm="$text_ms" -v fm="$first_ms" -v barm="$bar_ms" -v b="$((b1 - b0))" -v a="$((a1 - a0))" \
    -v hz="$hz" -v s="$idle" -v br="$bare_rss" -v ar="$app_rss" 'BEGIN {
  printf "start-up (median of 5)  bare window mapped %d ms | Varnelo splash mapped %d ms (%.2fx) | bar mapped %d ms (the version check starts 1.5 s after load)\n", bm, fm, fm / bm, barm + 1500
  printf "                        bare window with one Chinese caption mapped %d ms | Varnelo splash %.2fx of it\n", tm, fm / tm
  printf "idle CPU over %d s      bare window %.3f%% | Varnelo %.3f%% of one core (goal: under 0.2%%)\n", s, 100 * b / hz / s, 100 * a / hz / s
  printf "resident memory         bare window %d KiB | Varnelo %d KiB (%.2fx)\n", br, ar, ar / br
}'
