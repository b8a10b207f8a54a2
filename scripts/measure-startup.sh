#!/usr/bin/env bash
# Measures a release build under Xvfb: the time from starting the program until its monitor
# window is on the screen with its first frame, its resident memory once it runs, and, when
# asked, its processor time over a stretch of idle running at the default interval.
#   scripts/measure-startup.sh [RUNS [CPU_SECONDS]]     (defaults 5 and 0)
# BRENNIX=path measures that binary instead of building one.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-5}"
cpu_seconds="${2:-0}"
scripts/install-deps.sh --test
source scripts/measure-common.sh
binary=$(measure_binary)
work=$(mktemp -d)
cp "$binary" "$work/brennix"
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; rm -rf "$work"' EXIT
measure_desktop 120

title='^--- Brennix v1\.5 --- 9\. may 2017 ---$'
for run in $(seq 1 "$runs"); do
    start=$(date +%s%N)
    "$work/brennix" >/dev/null 2>&1 &
    app=$!
    deadline=$((start + 20000000000))
    until xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do
        if [ "$(date +%s%N)" -gt "$deadline" ] || ! kill -0 "$app" 2>/dev/null; then
            echo "run $run: the monitor window did not appear within 20 s" >&2
            kill -KILL "$app" 2>/dev/null || true
            exit 1
        fi
        sleep 0.005
    done
    mapped=$(date +%s%N)
    sleep 3
    rss=$(awk '/VmRSS/ {print $2}' "/proc/$app/status")
    if [ "$run" = "$runs" ] && [ "$cpu_seconds" -gt 0 ]; then
        ticks=$(getconf CLK_TCK)
        before=$(awk '{print $14 + $15}' "/proc/$app/stat")
        sleep "$cpu_seconds"
        after=$(awk '{print $14 + $15}' "/proc/$app/stat")
        awk -v t=$((after - before)) -v hz="$ticks" -v s="$cpu_seconds" \
            'BEGIN {printf "processor time over %d s: %.2f s = %.3f %% of one core\n", s, t / hz, 100 * t / hz / s}'
    fi
    kill -TERM "$app"
    for _ in $(seq 1 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$app" 2>/dev/null; then
        echo "run $run: the program did not end within 10 s of SIGTERM" >&2
        kill -KILL "$app"
        exit 1
    fi
    wait "$app" || true
    echo "run $run: first frame after $(( (mapped - start) / 1000000 )) ms, resident memory ${rss} kB"
    echo "$(( (mapped - start) / 1000000 )) $rss" >>"$work/runs"
done
awk '{print $1}' "$work/runs" | sort -n | awk '{v[NR] = $1} END {
    printf "median first frame: %d ms\n", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
awk '{print $2}' "$work/runs" | sort -n | awk '{v[NR] = $1} END {
    printf "median resident memory: %d kB\n", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
