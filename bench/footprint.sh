#!/usr/bin/env bash
# Footprint of the bar as a user runs it, against a bare Qt window, under Xvfb
# with openbox and a tray (trayer):
#   bench/footprint.sh [BUILD_DIR] [IDLE_SECONDS]
# BUILD_DIR (default build) holds Varnelo and bench/bare_window (configure
# with -DVARNELO_BENCH=ON); IDLE_SECONDS (default 60) is the idle window.
#
# Prints, in one run, each figure for both programs and as Varnelo / bare
# window or the floor window (lower is better for every ratio):
#   - splash mapped: ms from exec to the first window mapped (median of 3);
#   - memory: Private_Dirty, Private_Clean and Pss (/proc/<pid>/smaps_rollup)
#     beside VmRSS, for Varnelo and for the floor window (bare_window --text
#     --curl: the bar's Chinese caption shown and libcurl started), measured
#     beside the bare window before Varnelo starts, as ratios Varnelo / floor;
#   - idle CPU: on-CPU time from /proc/<pid>/schedstat (nanoseconds, so a
#     0.1% load is measurable), sampled every 0.25 s over IDLE_SECONDS.
#     "averaged" is the whole window, feed polling included; "between ticks"
#     is the mean of the quietest 80% of the slices, which leaves out the
#     slices that hold a feed fetch (one in twenty at a 5 s cadence);
#   - after the market window was opened (double-click on the bar) and closed
#     (Alt+F4 through the window manager), ten seconds later: memory again,
#     against the floor and against at rest, and the helper
#     processes (the browser program, QtWebEngineProcess) still running under Varnelo.
# The data server runs in its demo mode when it has one (prices moving).
# Wall-clock figures (splash) are noisy on a loaded machine; the CPU figures
# are CPU time of the process itself and hold up better.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
idle=${2:-60}
runs=3
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
source bench/footprint_lib.sh

bare_first=(); app_first=()
for i in $(seq $runs); do
  t=$(now_ms); "$build/bench/bare_window" & pid=$!
  bare_first+=("$(wait_mapped "$t" BareWindow)")
  kill $pid; wait $pid 2>/dev/null || true
  t=$(now_ms); "$folder/Varnelo" & pid=$!
  app_first+=("$(wait_mapped "$t" VADERODEVA)")
  wait_mapped "$t" Varnelo >/dev/null
  kill $pid; wait $pid 2>/dev/null || true
done
bare_ms=$(printf '%s\n' "${bare_first[@]}" | median)
first_ms=$(printf '%s\n' "${app_first[@]}" | median)

# Both programs side by side, sampled over the same slices; the floor window
# beside the bare window before Varnelo starts.
"$build/bench/bare_window" & bare=$!
pids+=($bare)
t=$(now_ms); wait_mapped "$t" BareWindow >/dev/null
least_mem=$(least_mem_kb)
"$folder/Varnelo" & app=$!
pids+=($app)
t=$(now_ms); wait_mapped "$t" Varnelo >/dev/null
sleep 5
slices=$((idle * 4))
: > "$work/slices"
# Builtins only in the loop: forks are slow on a loaded machine.
read -r b_prev _ < "/proc/$bare/schedstat"; read -r a_prev _ < "/proc/$app/schedstat"
t_prev=${EPOCHREALTIME/./}
for i in $(seq $slices); do
  sleep 0.25
  read -r b _ < "/proc/$bare/schedstat"; read -r a _ < "/proc/$app/schedstat"
  tn=${EPOCHREALTIME/./}
  echo "$((b - b_prev)) $((a - a_prev)) $(((tn - t_prev) * 1000))" >> "$work/slices"
  b_prev=$b; a_prev=$a; t_prev=$tn
done
# Prints "averaged between-ticks" in % of one core for column $1 of the slices.
cpu_pct() {
  local tw tot quiet
  tw=$(awk '{t += $3} END {print t}' "$work/slices")
  tot=$(awk -v c="$1" '{t += $c} END {print t}' "$work/slices")
  quiet=$(awk -v c="$1" '{print $c}' "$work/slices" | sort -n |
    awk '{v[NR] = $1} END {k = int(NR * 0.8); for (i = 1; i <= k; i++) q += v[i]; print q, k / NR}')
  awk -v tw="$tw" -v tot="$tot" -v q="${quiet% *}" -v f="${quiet#* }" \
    'BEGIN {printf "%.3f %.3f\n", 100 * tot / tw, 100 * q / (tw * f)}'
}
read -r bare_avg bare_quiet < <(cpu_pct 1)
read -r app_avg app_quiet < <(cpu_pct 2)
app_mem=$(mem_kb $app)

# Open and close the market window once, then measure again.
market=not-opened
if market_open_close "$app" >/dev/null; then market=opened-and-closed; fi
sleep 10
after_mem=$(mem_kb $app)
left=$(( $(helpers $app QtWebEngine) + $(helpers $app varnelo-browser) ))
kill $bare $app; wait $bare $app 2>/dev/null || true

hz_note="load average $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
echo "Varnelo / bare window or floor window; lower is better for every ratio ($hz_note; data server demo mode: $demo)"
awk -v bm="$bare_ms" -v fm="$first_ms" -v ba="$bare_avg" -v bq="$bare_quiet" -v aa="$app_avg" \
    -v aq="$app_quiet" -v s="$idle" -v mk="$market" -v left="$left" 'BEGIN {
  printf "splash mapped (median of 3)   bare %d ms | Varnelo %d ms  (%.2fx; goal within 1.5x)\n", bm, fm, fm / bm
  printf "idle CPU averaged over %d s   bare %.3f%% | Varnelo %.3f%% of one core  (goal under 0.5%%)\n", s, ba, aa
  printf "idle CPU between feed ticks   bare %.3f%% | Varnelo %.3f%% of one core  (goal under 0.2%%)\n", bq, aq
  printf "market window                 %s\n", mk
  printf "helper processes left         %d (browser program and QtWebEngineProcess) under Varnelo (goal 0)\n", left
  printf "memory, the bar, tray and feed at rest, and ten seconds after the market window closed:\n"
}'
mem_table "$least_mem" "$app_mem" "$after_mem" "after the market window"
