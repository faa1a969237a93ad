#!/usr/bin/env bash
# Footprint of the bar as a user runs it, against a bare Qt window, under Xvfb
# with openbox and a tray (trayer):
#   bench/footprint.sh [BUILD_DIR] [IDLE_SECONDS]
# BUILD_DIR (default build) holds Varnelo and bench/bare_window (configure
# with -DVARNELO_BENCH=ON); IDLE_SECONDS (default 60) is the idle window.
#
# Prints, in one run, each figure for both programs and as Varnelo / bare
# window (lower is better for every ratio):
#   - splash mapped: ms from exec to the first window mapped (median of 3);
#   - resident memory: VmRSS and Pss (/proc/<pid>/status, smaps_rollup);
#   - idle CPU: on-CPU time from /proc/<pid>/schedstat (nanoseconds, so a
#     0.1% load is measurable), sampled every 0.25 s over IDLE_SECONDS.
#     "averaged" is the whole window, feed polling included; "between ticks"
#     is the mean of the quietest 80% of the slices, which leaves out the
#     slices that hold a feed fetch (one in twenty at a 5 s cadence);
#   - after the market window was opened (double-click on the bar) and closed
#     (Alt+F4 through the window manager): memory again, and the helper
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

least_rss=$(least_rss_kb)

# Both programs side by side, sampled over the same slices.

"$build/bench/bare_window" & bare=$!
"$folder/Varnelo" & app=$!
pids+=($bare $app)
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
bare_rss=$(rss_kb $bare); app_rss=$(rss_kb $app)
bare_pss=$(pss_kb $bare); app_pss=$(pss_kb $app)

# Open and close the market window once, then measure again.
market=not-opened
if during_rss=$(market_open_close "$app"); then market="open ${during_rss} KiB"; fi
# What the closed window alone used goes back five seconds after it closed.
sleep 10
after_rss=$(rss_kb $app); after_pss=$(pss_kb $app)
left=$(( $(helpers $app QtWebEngine) + $(helpers $app varnelo-browser) ))
kill $bare $app; wait $bare $app 2>/dev/null || true

hz_note="load average $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
awk -v bm="$bare_ms" -v fm="$first_ms" -v br="$bare_rss" -v ar="$app_rss" -v lr="$least_rss" -v bp="$bare_pss" -v ap="$app_pss" \
    -v ba="$bare_avg" -v bq="$bare_quiet" -v aa="$app_avg" -v aq="$app_quiet" -v s="$idle" \
    -v mk="$market" -v afr="$after_rss" -v afp="$after_pss" -v left="$left" -v demo="$demo" -v load="$hz_note" 'BEGIN {
  printf "Varnelo / bare window; lower is better for every ratio (%s; data server demo mode: %s)\n", load, demo
  printf "splash mapped (median of 3)   bare %d ms | Varnelo %d ms  (%.2fx; goal within 1.5x)\n", bm, fm, fm / bm
  printf "resident memory VmRSS         bare %d KiB | Varnelo %d KiB  (%.2fx; goal at most 1.3x)\n", br, ar, ar / br
  printf "  least with text and libcurl   bare window with a Chinese caption and libcurl started %d KiB  (%.2fx bare; Varnelo %.2fx of it)\n", lr, lr / br, ar / lr
  printf "proportional memory Pss       bare %d KiB | Varnelo %d KiB  (%.2fx)\n", bp, ap, ap / bp
  printf "idle CPU averaged over %d s   bare %.3f%% | Varnelo %.3f%% of one core  (goal under 0.5%%)\n", s, ba, aa
  printf "idle CPU between feed ticks   bare %.3f%% | Varnelo %.3f%% of one core  (goal under 0.2%%)\n", bq, aq
  printf "market window                 %s\n", mk
  printf "after open+close              Varnelo VmRSS %d KiB (%.2fx bare, %+.1f%% against before; goal within 10%%) | Pss %d KiB\n", afr, afr / br, 100 * (afr - ar) / ar, afp
  printf "helper processes left         %d (browser program and QtWebEngineProcess) under Varnelo (goal 0)\n", left
}'
