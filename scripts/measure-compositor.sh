#!/usr/bin/env bash
# What a compositing manager changes. On one virtual display with icewm, each of Brennix,
# conky (the same graphs as scripts/measure-peer.sh) and the Qt floor (bench/qt_floor.cpp)
# runs alone, once without and once with xcompmgr, and so does an empty desktop. For each
# stretch the script reports the processor time of the program, of the compositor and of the
# X server, so the extra work a compositor does for a program is the compositor's and the
# server's time above the empty desktop's.
#   scripts/measure-compositor.sh [--wide] [SECONDS [RUNS]]     (defaults 30 and 3)
# --wide: a 1920 x 200 window with shading, grid lines and a level meter (conky and the floor
# as wide). BRENNIX=path and QT_FLOOR=path measure those binaries instead of building them.
set -euo pipefail
cd "$(dirname "$0")/.."
wide=0
if [ "${1:-}" = "--wide" ]; then
    wide=1
    shift
fi
seconds="${1:-30}"
runs="${2:-3}"
scripts/install-deps.sh --test
source scripts/measure-common.sh
measure_install conky conky-std
measure_install xcompmgr xcompmgr
binary=$(measure_binary)
floor_binary=$(measure_floor_binary)
work=$(mktemp -d)
measure_copy_program "$binary" "$work"
cp "$floor_binary" "$work/qt_floor"
adapter=$(ls /sys/class/net | grep -v '^lo$' | head -n1)
floor_args=(--at 100,100)
graph="20,160"
if [ "$wide" = 1 ]; then
    floor_args=(--wide --at 0,600)
    graph="95,1920"
fi
measure_conky_conf "$work/conky.conf" "$adapter" "$graph"
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; rm -rf "$work"' EXIT
measure_desktop 150
server="${pids[0]}"

# start_program NAME: starts it and sets `app` to its pid ("" for the empty desktop).
start_program() {
    app=""
    case "$1" in
    brennix)
        measure_settings "$work/brennix.ini" "$([ "$wide" = 1 ] && echo wide)"
        "$work/brennix" >/dev/null 2>&1 &
        ;;
    conky) conky -c "$work/conky.conf" >/dev/null 2>&1 & ;;
    floor) "$work/qt_floor" "${floor_args[@]}" >/dev/null 2>&1 & ;;
    none) return 0 ;;
    esac
    app=$!
}
cpu() { if [ -n "$1" ]; then measure_cpu_ns "$1"; else echo 0; fi; }

results="$work/results"
: >"$results"
echo "adapter $adapter, $runs runs of $seconds s per stretch$([ "$wide" = 1 ] && echo ', wide windows')"
for run in $(seq 1 "$runs"); do
    for program in none brennix conky floor; do
        for comp in off on; do
            compositor=""
            if [ "$comp" = on ]; then
                xcompmgr >/dev/null 2>&1 &
                compositor=$!
            fi
            start_program "$program"
            sleep 5
            a0=$(cpu "$app")
            c0=$(cpu "$compositor")
            s0=$(cpu "$server")
            sleep "$seconds"
            a1=$(cpu "$app")
            c1=$(cpu "$compositor")
            s1=$(cpu "$server")
            for pid in $app $compositor; do
                kill -TERM "$pid" 2>/dev/null || true
                wait "$pid" 2>/dev/null || true
            done
            awk -v r="$run" -v p="$program" -v k="$comp" -v a=$((a1 - a0)) -v c=$((c1 - c0)) \
                -v s=$((s1 - s0)) 'BEGIN {
                printf "run %d: %-7s compositor %-3s: program %6.1f ms, compositor %6.1f ms, X server %6.1f ms\n",
                       r, p, k, a / 1e6, c / 1e6, s / 1e6
                printf "%s-%s %f %f %f\n", p, k, a / 1e6, c / 1e6, s / 1e6 >> "/dev/stderr"
            }' 2>>"$results"
            sleep 1
        done
    done
done

echo "medians over $runs runs, ms per $seconds s (program, compositor, X server; extra = compositor + server above the empty desktop with the same compositor setting):"
for comp in off on; do
    grep "^none-$comp " "$results" >"$work/base"
    base_c=$(measure_median "$work/base" 3)
    base_s=$(measure_median "$work/base" 4)
    for program in none brennix conky floor; do
        grep "^$program-$comp " "$results" >"$work/sel"
        a=$(measure_median "$work/sel" 2)
        c=$(measure_median "$work/sel" 3)
        s=$(measure_median "$work/sel" 4)
        awk -v p="$program" -v k="$comp" -v a="$a" -v c="$c" -v s="$s" -v bc="$base_c" -v bs="$base_s" 'BEGIN {
            printf "%-7s compositor %-3s: program %6.1f, compositor %6.1f, X server %6.1f; extra %6.1f; program + extra %6.1f\n",
                   p, k, a, c, s, c + s - bc - bs, a + c + s - bc - bs
        }'
    done
done
