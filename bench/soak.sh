#!/usr/bin/env bash
# Soak run: the bar against the data server (demo mode, prices moving, when
# the server has it) under Xvfb with openbox and a tray, the market window
# opened and closed once a minute; resident memory (VmRSS) and open file
# descriptors (/proc/<pid>/fd) sampled each minute.
#   bench/soak.sh [BUILD_DIR] [MINUTES] [SAMPLE_SECONDS]
# Defaults: build, 30 minutes, 60 s per sample. Prints every sample, then the
# mean of the first ten samples after the first (warm-up) against the mean of
# the last ten, as last / first: 1.00 is flat, above 1 is growth (goal within
# 5%). A short run compares halves instead of tens.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
minutes=${2:-30}
every=${3:-60}
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
source bench/footprint_lib.sh

"$folder/Varnelo" & app=$!
pids+=($app)
t=$(now_ms); wait_mapped "$t" Varnelo >/dev/null
samples=$((minutes * 60 / every))
echo "sample  seconds  VmRSS_KiB  fds  market_window   (demo mode: $demo; load $(cut -d' ' -f1-3 /proc/loadavg))"
start=$(date +%s)
for i in $(seq "$samples"); do
  next=$((start + i * every))
  if market_open_close "$app" >/dev/null; then mk=opened+closed; else mk=did-not-open; fi
  now=$(date +%s)
  (( next > now )) && sleep $((next - now))
  kill -0 "$app" 2>/dev/null || { echo "Varnelo ended at sample $i"; exit 1; }
  rss=$(rss_kb $app); fds=$(ls "/proc/$app/fd" | wc -l)
  printf '%6d  %7d  %9d  %3d  %s\n' "$i" "$(( $(date +%s) - start ))" "$rss" "$fds" "$mk" | tee -a "$work/samples"
done
awk 'NR > 1 {r[++n] = $3; f[n] = $4}
  END {
    if (n < 2) { print "too few samples for a comparison"; exit }
    k = (n >= 20) ? 10 : int(n / 2)
    for (i = 1; i <= k; i++) { r1 += r[i]; f1 += f[i]; r2 += r[n - k + i]; f2 += f[n - k + i] }
    printf "after warm-up, first %d vs last %d samples: VmRSS %.0f -> %.0f KiB (%.3fx) | fds %.1f -> %.1f (%.3fx); 1.00 is flat, lower is better, goal within 1.05x\n",
           k, k, r1 / k, r2 / k, r2 / r1, f1 / k, f2 / k, f2 / f1
  }' "$work/samples"
