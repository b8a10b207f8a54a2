#!/usr/bin/env bash
# Measures a release build under Xvfb: the time from starting the program until its monitor
# window is mapped and until its first frame is drawn into it, its resident memory once it
# runs, and, when asked, its processor time over a stretch of idle running at the default
# interval. Each run also starts the Qt floor (bench/qt_floor.cpp), the smallest Qt Widgets
# program showing a window of the monitor's size, measured the same way: what any Qt Widgets
# program needs to get its first frame on the screen.
# Both are started by bench/first_frame.cpp, which waits for the X server's events (window
# created, titled, mapped, drawn into) rather than asking the server again and again: a
# watcher that polls from a second process takes the processor from the program it times.
#   scripts/measure-startup.sh [RUNS [CPU_SECONDS]]     (defaults 5 and 0)
# BRENNIX=path measures that binary instead of building one; QT_FLOOR=path the floor program;
# FLOOR_ARGS="--text --tray" gives the floor's first frame a line of text and a tray icon, as
# the monitor's has. The monitor runs with a stored window place (no first-run options).
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-5}"
cpu_seconds="${2:-0}"
scripts/install-deps.sh --test
source scripts/measure-common.sh
binary=$(measure_binary)
floor_binary=$(measure_floor_binary)
watcher=$(measure_first_frame_binary)
work=$(mktemp -d)
cp "$binary" "$work/brennix"
cp "$floor_binary" "$work/qt_floor"
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; rm -rf "$work"' EXIT
measure_desktop 120
measure_settings "$work/brennix.ini"

title='--- Brennix v1.5 --- 9. may 2017 ---'
# start_timed NAME TITLE PROGRAM [ARGUMENT...]: starts the program through the watcher; sets
# `timed_pid`, `timed_mapped` and `timed_painted` (ms from the start).
start_timed() {
    local name="$1" line
    shift
    if ! line=$("$watcher" "$@" 2>"$work/$name.err"); then
        echo "the $name window was not drawn: $(cat "$work/$name.err")" >&2
        exit 1
    fi
    read -r _ timed_pid _ timed_mapped _ timed_painted <<<"$line"
}
# stop PID: ends it with SIGTERM, as a desktop session does; fails when it does not end.
stop() {
    kill -TERM "$1"
    for _ in $(seq 1 100); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
    echo "the program did not end within 10 s of SIGTERM" >&2
    kill -KILL "$1"
    exit 1
}
for run in $(seq 1 "$runs"); do
    # shellcheck disable=SC2086 # FLOOR_ARGS is a list of options
    start_timed floor qt_floor "$work/qt_floor" ${FLOOR_ARGS:-}
    floor=$timed_pid
    sleep 3
    floor_rss=$(awk '/VmRSS/ {print $2}' "/proc/$floor/status")
    stop "$floor"
    echo "$timed_mapped $timed_painted $floor_rss" >>"$work/floor_runs"
    echo "run $run: qt floor mapped after $timed_mapped ms, first frame after $timed_painted ms," \
        "resident memory $floor_rss kB"
    floor_painted=$timed_painted

    start_timed brennix "$title" "$work/brennix"
    app=$timed_pid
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
    stop "$app"
    echo "$timed_mapped $timed_painted $rss $((timed_painted - floor_painted))" >>"$work/runs"
    echo "run $run: mapped after $timed_mapped ms, first frame after $timed_painted ms," \
        "resident memory $rss kB"
done
echo "median mapped: $(measure_median "$work/runs" 1) ms"
echo "median first frame: $(measure_median "$work/runs" 2) ms"
echo "median resident memory: $(measure_median "$work/runs" 3) kB"
echo "median qt floor mapped: $(measure_median "$work/floor_runs" 1) ms"
echo "median qt floor first frame: $(measure_median "$work/floor_runs" 2) ms"
echo "median qt floor resident memory: $(measure_median "$work/floor_runs" 3) kB"
echo "median first frame after the qt floor's, same run: $(measure_median "$work/runs" 4) ms"
