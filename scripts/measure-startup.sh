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
#   scripts/measure-startup.sh [--wayland] [RUNS [CPU_SECONDS]]     (defaults 5 and 0)
# BRENNIX=path measures that binary instead of building one; QT_FLOOR=path the floor program;
# FLOOR_ARGS="--text --tray" gives the floor's first frame a line of text and a tray icon, as
# the monitor's has. The monitor runs with a stored window place (no first-run options).
# --wayland: on headless sway, the monitor as its layer surface and the floor on XWayland
# (timed there as on X11). The monitor's times then come from libwayland's log of its
# requests and events (WAYLAND_DEBUG=client), which stamps each line with the wall clock:
# "configured" is the compositor's first configure event of the layer surface reaching the
# program (the size it may draw at; a layer surface is mapped by its first buffer), "first
# frame" the first commit of that surface with a buffer attached, i.e. the moment the program
# hands its first picture to the compositor; both from just before the program was started.
# Writing that log costs the program a little time of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
session=x11
if [ "${1:-}" = --wayland ]; then
    session=wayland
    shift
fi
runs="${1:-5}"
cpu_seconds="${2:-0}"
scripts/install-deps.sh --test
source scripts/measure-common.sh
binary=$(measure_binary)
floor_binary=$(measure_floor_binary)
watcher=$(measure_first_frame_binary)
pids=()
measure_session "$session" 120 "$binary"
measure_copy_program "$binary" "$work"
cp "$floor_binary" "$work/qt_floor"
cp "$watcher" "$work/first_frame"
measure_own "$work/brennix" "$work/brennix-qt.so" "$work/qt_floor" "$work/first_frame"
measure_settings "$work/brennix.ini"
measure_own "$work/brennix.ini"

title='--- Brennix v1.5 --- 9. may 2017 ---'
# start_timed NAME TITLE PROGRAM [ARGUMENT...]: starts the program through the watcher; sets
# `timed_pid`, `timed_mapped` and `timed_painted` (ms from the start).
start_timed() {
    local name="$1" line
    shift
    if ! line=$("${measure_as[@]}" "$work/first_frame" "$@" 2>"$work/$name.err"); then
        echo "the $name window was not drawn: $(cat "$work/$name.err")" >&2
        exit 1
    fi
    read -r _ timed_pid _ timed_mapped _ timed_painted <<<"$line"
    pids+=("$timed_pid")
}
# layer_times LOG START: "configured C painted P" (ms after START, seconds of the wall clock)
# from libwayland's log of the monitor; fails while the log holds no such commit yet. Its
# stamps are the wall clock's microseconds modulo 2^32, written as milliseconds.
layer_times() {
    awk -v start="$2" '
        function since(   stamp, d) {
            match($0, /^\[ *[0-9]+\.[0-9]+\]/)
            stamp = substr($0, RSTART + 1, RLENGTH - 2)
            d = stamp * 1000 - base
            return (d < 0 ? d + 4294967296 : d) / 1000
        }
        BEGIN { split(start, p, "."); base = (p[1] * 1e6 + p[2]) % 4294967296 }
        !surface && /-> zwlr_layer_shell_v1@[0-9]+\.get_layer_surface\(/ {
            match($0, /new id zwlr_layer_surface_v1@[0-9]+/)
            layer = substr($0, RSTART + 7, RLENGTH - 7)
            match($0, /wl_surface@[0-9]+/)
            surface = substr($0, RSTART, RLENGTH)
            next
        }
        !surface { next }
        configured == "" && $0 !~ / -> / && index($0, " " layer ".configure(") { configured = since() }
        index($0, " -> " surface ".attach(") { attached = index($0, ".attach(wl_buffer@") > 0 }
        index($0, " -> " surface ".commit()") && attached && configured != "" {
            printf "configured %.0f painted %.0f\n", configured, since()
            found = 1
            exit
        }
        END { exit !found }' "$1"
}
# start_timed_layer: starts the monitor with libwayland's log; sets `timed_pid`,
# `timed_mapped` (here: configured) and `timed_painted` as start_timed does.
start_timed_layer() {
    local log="$work/brennix.wayland" start line="" i
    start=$EPOCHREALTIME
    WAYLAND_DEBUG=client "${measure_as[@]}" "$work/brennix" >/dev/null 2>"$log" &
    timed_pid=$!
    pids+=("$timed_pid")
    # Read after the start, not during it: the reader would take the processor from it.
    sleep 1
    for i in $(seq 1 100); do
        line=$(layer_times "$log" "$start") && break
        line=""
        sleep 0.2
    done
    if [ -z "$line" ]; then
        echo "the monitor's layer surface got no buffer within 20 s; its log begins:" >&2
        grep -v '^\[' "$log" | head -n 5 >&2
        exit 1
    fi
    read -r _ timed_mapped _ timed_painted <<<"$line"
}
mapped_word=mapped
[ "$session" = x11 ] || mapped_word=configured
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

    if [ "$session" = wayland ]; then
        start_timed_layer
    else
        start_timed brennix "$title" "$work/brennix"
    fi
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
    echo "run $run: $mapped_word after $timed_mapped ms, first frame after $timed_painted ms," \
        "resident memory $rss kB"
done
echo "median $mapped_word: $(measure_median "$work/runs" 1) ms"
echo "median first frame: $(measure_median "$work/runs" 2) ms"
echo "median resident memory: $(measure_median "$work/runs" 3) kB"
echo "median qt floor mapped: $(measure_median "$work/floor_runs" 1) ms"
echo "median qt floor first frame: $(measure_median "$work/floor_runs" 2) ms"
echo "median qt floor resident memory: $(measure_median "$work/floor_runs" 3) kB"
echo "median first frame after the qt floor's, same run: $(measure_median "$work/runs" 4) ms"
