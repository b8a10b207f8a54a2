#!/usr/bin/env bash
# Measures a release build under Xvfb: the time from starting the program until its monitor
# window is on the screen with its first frame, its resident memory once it runs, and, when
# asked, its processor time over a stretch of idle running at the default interval.
# Each run also starts the Qt floor (bench/qt_floor.cpp), the smallest Qt Widgets program
# showing a window of the monitor's size, measured the same way: what any Qt Widgets program
# needs to get its first frame on the screen, beside the time from its own start to its first
# paint as it saw it.
#   scripts/measure-startup.sh [RUNS [CPU_SECONDS]]     (defaults 5 and 0)
# BRENNIX=path measures that binary instead of building one; QT_FLOOR=path the floor program;
# FLOOR_ARGS="--text" gives the floor's first frame a line of text, as the monitor's has.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-5}"
cpu_seconds="${2:-0}"
scripts/install-deps.sh --test
source scripts/measure-common.sh
binary=$(measure_binary)
floor_binary=$(measure_floor_binary)
work=$(mktemp -d)
cp "$binary" "$work/brennix"
cp "$floor_binary" "$work/qt_floor"
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; rm -rf "$work"' EXIT
measure_desktop 120

title='^--- Brennix v1\.5 --- 9\. may 2017 ---$'
# first_frame PID TITLE: waits until a visible window of that title is on the screen and
# prints the time then (ns); fails after 20 s or when the program has ended.
first_frame() {
    local deadline=$(($(date +%s%N) + 20000000000))
    until xdotool search --onlyvisible --name "$2" >/dev/null 2>&1; do
        if [ "$(date +%s%N)" -gt "$deadline" ] || ! kill -0 "$1" 2>/dev/null; then
            return 1
        fi
        sleep 0.005
    done
    date +%s%N
}
for run in $(seq 1 "$runs"); do
    floor_start=$(date +%s%N)
    # shellcheck disable=SC2086 # FLOOR_ARGS is a list of options
    "$work/qt_floor" --first-frame ${FLOOR_ARGS:-} >"$work/floor_out" 2>/dev/null &
    floor=$!
    if ! floor_mapped=$(first_frame "$floor" '^qt_floor$'); then
        echo "run $run: the qt floor window did not appear within 20 s" >&2
        kill -KILL "$floor" 2>/dev/null || true
        exit 1
    fi
    sleep 3
    floor_rss=$(awk '/VmRSS/ {print $2}' "/proc/$floor/status")
    kill -TERM "$floor"
    wait "$floor" || true
    floor_paint=$(awk '/^first paint after/ {print $4}' "$work/floor_out")
    if [ -z "$floor_paint" ]; then
        echo "run $run: the qt floor did not say when it first painted" >&2
        exit 1
    fi
    echo "$(( (floor_mapped - floor_start) / 1000000 )) $floor_paint $floor_rss" >>"$work/floor_runs"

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
    echo "run $run: qt floor first frame after $(( (floor_mapped - floor_start) / 1000000 )) ms" \
        "(its own first paint after ${floor_paint} ms from its start), resident memory ${floor_rss} kB"
done
awk '{print $1}' "$work/runs" | sort -n | awk '{v[NR] = $1} END {
    printf "median first frame: %d ms\n", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
awk '{print $2}' "$work/runs" | sort -n | awk '{v[NR] = $1} END {
    printf "median resident memory: %d kB\n", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
for column in 1 2 3; do
    eval "floor$column=$(awk -v c=$column '{print $c}' "$work/floor_runs" | sort -n | awk '{v[NR] = $1} END {
        print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')"
done
echo "median qt floor first frame: $floor1 ms (its own first paint after $floor2 ms from its start)"
echo "median qt floor resident memory: $floor3 kB"
