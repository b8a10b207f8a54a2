#!/usr/bin/env bash
# Runs Brennix (release build) beside conky showing a network graph of the same adapter, both
# once a second on one virtual display with icewm, and reports the processor time and
# resident memory of each over the same stretch of time, run by run and as the median.
# For Brennix it also counts, per thread, how often the thread was put on the processor
# (wake-ups) and its context switches, per second of running.
# A third process runs in the same stretch: the Qt floor (bench/qt_floor.cpp), the smallest Qt
# Widgets program that paints a window of the same size every tick. Its processor time and
# memory are what any Qt Widgets program costs here; Brennix's time above it is the program's
# own. Its threads are counted like Brennix's, and the resident memory of both is also given
# shortly after start, split into own (anonymous) memory and mapped files.
#   scripts/measure-peer.sh [--wide] [--tray] [--wayland] [--after-options] [SECONDS [RUNS]]
# (defaults 60 and 3). --wide: a 1920 x 200 window with shading, grid lines and a level meter;
# conky then draws two 1920 x 95 graphs, and the floor's window is 1920 x 200 too. --tray: the
# floor also shows a tray icon whose picture changes every tick. --wayland: on headless sway
# instead, Brennix as its layer surface, conky and the floor on sway's XWayland (the floor is
# an X11 client there too), all three run by the session's user. --after-options: after the
# five seconds of settling and before the measured stretch, a second start with the same
# settings file makes the running monitor show its options window, which is then closed
# (measure_open_and_close_options); the script fails when that does not happen.
# BRENNIX=path measures that binary instead of building one; QT_FLOOR=path the floor program.
set -euo pipefail
cd "$(dirname "$0")/.."
wide=0
floor_tray=0
session=x11
after_options=0
while [[ "${1:-}" == --* ]]; do
    case "$1" in
    --wide) wide=1 ;;
    --tray) floor_tray=1 ;;
    --wayland) session=wayland ;;
    --after-options) after_options=1 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
    esac
    shift
done
seconds="${1:-60}"
runs="${2:-3}"
scripts/install-deps.sh --test
source scripts/measure-common.sh
measure_install conky conky-std
binary=$(measure_binary)
floor_binary=$(measure_floor_binary)
pids=()
measure_session "$session" 130 "$binary"
measure_copy_program "$binary" "$work"
cp "$floor_binary" "$work/qt_floor"
measure_own "$work/brennix" "$work/brennix-qt.so" "$work/qt_floor"
# Apart from the other two windows: Brennix at 100,100 (wide: 0,600), conky at the top left.
floor_args=(--at 100,300)
if [ "$wide" = 1 ]; then
    floor_args=(--wide --at 0,850)
fi
if [ "$floor_tray" = 1 ]; then
    floor_args+=(--tray)
fi
adapter=$(ls /sys/class/net | grep -v '^lo$' | head -n1)
graph="20,160"
if [ "$wide" = 1 ]; then
    graph="95,1920"
fi
measure_conky_conf "$work/conky.conf" "$adapter" "$graph"
write_settings() {
    measure_settings "$work/brennix.ini" "$([ "$wide" = 1 ] && echo wide)"
    measure_own "$work/brennix.ini"
}

cpu() { measure_cpu_ns "$1"; }
rss() { awk '/VmRSS/ {print $2}' "/proc/$1/status"; }
# Own (anonymous) and mapped-file resident memory, kB.
rss_split() { awk '/^RssAnon/ {a = $2} /^RssFile/ {f = $2} END {printf "%d %d", a, f}' "/proc/$1/status"; }
# One line per thread: name, times put on the processor, voluntary + involuntary switches.
threads() {
    for t in /proc/"$1"/task/*; do
        printf '%s:%s %s %s\n' "$(tr ' ' _ <"$t/comm")" "${t##*/}" "$(awk '{print $3}' "$t/schedstat")" \
            "$(awk '/ctxt_switches/ {s += $2} END {print s}' "$t/status")"
    done | sort
}

results="$work/results"
: >"$results"
floor_results="$work/floor_results"
: >"$floor_results"
where="Xvfb + icewm"
[ "$session" = x11 ] || where="headless sway: Brennix a layer surface, conky and the qt floor on XWayland"
echo "$where; adapter $adapter, $runs runs of $seconds s, one sample a second each$([ "$wide" = 1 ] &&
    echo ', wide window')$([ "$after_options" = 1 ] && echo ', measured after the options window was opened and closed')"
settled="5 s after start"
[ "$after_options" = 0 ] || settled="after the options window closed"
for run in $(seq 1 "$runs"); do
    write_settings
    "${measure_as[@]}" "$work/brennix" >"$work/brennix.log" 2>&1 &
    brennix=$!
    pids+=("$brennix")
    "${measure_as[@]}" conky -c "$work/conky.conf" >/dev/null 2>&1 &
    conky=$!
    pids+=("$conky")
    "${measure_as[@]}" "$work/qt_floor" "${floor_args[@]}" >/dev/null 2>&1 &
    floor=$!
    pids+=("$floor")
    sleep 5
    for pid in "$brennix" "$conky" "$floor"; do
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "FAIL: $(cat "/proc/$pid/comm" 2>/dev/null || echo "process $pid") ended within 5 s of its start" >&2
            exit 1
        fi
    done
    if [ "$session" = wayland ] && ! grep -q 'Wayland layer surface' "$work/brennix.log"; then
        echo "FAIL: Brennix did not say it is a layer surface: $(head -c 600 "$work/brennix.log")" >&2
        exit 1
    fi
    if [ "$after_options" = 1 ]; then
        measure_open_and_close_options "$work/brennix" "$work/brennix.ini" "$brennix"
    fi
    b0=$(cpu "$brennix")
    c0=$(cpu "$conky")
    f0=$(cpu "$floor")
    threads "$brennix" >"$work/threads0"
    threads "$floor" >"$work/floor_threads0"
    read -r ba0 bf0 <<<"$(rss_split "$brennix")"
    read -r fa0 ff0 <<<"$(rss_split "$floor")"
    sleep "$seconds"
    b1=$(cpu "$brennix")
    c1=$(cpu "$conky")
    f1=$(cpu "$floor")
    threads "$brennix" >"$work/threads1"
    threads "$floor" >"$work/floor_threads1"
    br=$(rss "$brennix")
    cr=$(rss "$conky")
    fr=$(rss "$floor")
    kill -TERM "$brennix" "$conky" "$floor"
    wait "$brennix" "$conky" "$floor" || true
    awk -v b=$((b1 - b0)) -v c=$((c1 - c0)) -v br="$br" -v cr="$cr" -v r="$run" 'BEGIN {
        printf "run %d: brennix %.1f ms, %d kB; conky %.1f ms, %d kB; ratio %.2f, resident %.2f\n",
               r, b / 1e6, br, c / 1e6, cr, b / c, br / cr
        printf "%f %f %d %d %f %f\n", b / 1e6, c / 1e6, br, cr, b / c, br / cr >> "/dev/stderr"
    }' 2>>"$results"
    join "$work/threads0" "$work/threads1" 2>/dev/null |
        awk -v s="$seconds" '{printf "    thread %-22s %5.2f wake-ups/s %5.2f switches/s\n", $1, ($4 - $2) / s, ($5 - $3) / s}'
    awk -v f=$((f1 - f0)) -v b=$((b1 - b0)) -v c=$((c1 - c0)) -v fr="$fr" -v r="$run" \
        -v ba="$ba0" -v bf="$bf0" -v fa="$fa0" -v ff="$ff0" -v settled="$settled" 'BEGIN {
        printf "run %d: qt floor %.1f ms, %d kB; floor / conky %.2f; floor / brennix %.2f\n",
               r, f / 1e6, fr, f / c, f / b
        printf "run %d: resident %s: brennix %d kB own + %d kB files, qt floor %d kB own + %d kB files\n",
               r, settled, ba, bf, fa, ff
        printf "%f %d %f %f %f %d %d %d %d\n", f / 1e6, fr, f / c, f / b, (b - f) / c, ba, bf, fa, ff >> "/dev/stderr"
    }' 2>>"$floor_results"
    join "$work/floor_threads0" "$work/floor_threads1" 2>/dev/null |
        awk -v s="$seconds" '{printf "    floor thread %-22s %5.2f wake-ups/s %5.2f switches/s\n", $1, ($4 - $2) / s, ($5 - $3) / s}'
done
for column in 1 2 3 4 5 6; do
    eval "m$column=$(measure_median "$results" "$column")"
done
awk -v s="$seconds" -v b="$m1" -v c="$m2" -v br="$m3" -v cr="$m4" -v r="$m5" -v rr="$m6" 'BEGIN {
    printf "median brennix: %.1f ms = %.3f %% of one core, resident %d kB\n", b, 100 * b / 1e3 / s, br
    printf "median conky:   %.1f ms = %.3f %% of one core, resident %d kB\n", c, 100 * c / 1e3 / s, cr
    printf "median processor time brennix / conky: %.2f\n", r
    printf "median resident memory brennix / conky: %.2f\n", rr
}'
for column in 1 2 3 4 5 6 7 8 9; do
    eval "f$column=$(measure_median "$floor_results" "$column")"
done
awk -v s="$seconds" -v f="$f1" -v fr="$f2" -v fc="$f3" -v fb="$f4" -v over="$f5" \
    -v ba="$f6" -v bf="$f7" -v fa="$f8" -v ff="$f9" -v b="$m1" -v c="$m2" -v settled="$settled" 'BEGIN {
    printf "median qt floor: %.1f ms = %.3f %% of one core, resident %d kB\n", f, 100 * f / 1e3 / s, fr
    printf "median processor time qt floor / conky: %.2f\n", fc
    printf "median share of brennix'"'"'s processor time the qt floor explains: %.2f\n", fb
    printf "median brennix above the qt floor / conky: %.2f (medians: %.1f ms above the floor)\n", over, b - f
    printf "median resident %s: brennix %d kB own + %d kB files, qt floor %d kB own + %d kB files\n",
           settled, ba, bf, fa, ff
}'
