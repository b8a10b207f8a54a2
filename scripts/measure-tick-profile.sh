#!/usr/bin/env bash
# Where a running monitor's processor time goes: the release build on a virtual display with
# icewm and its tray, one sample a second, profiled with perf (user and kernel stacks) while
# it runs. Prints the processor time and context switches per tick, the share of each library
# and of the kernel, and the heaviest functions.
#   scripts/measure-tick-profile.sh [--wide] [SECONDS]     (default 40)
# --wide: a 1920 x 200 window with shading, grid lines and a level meter.
# BRENNIX=path measures that binary instead of building one. Needs perf (linux-perf) and the
# right to profile another process (root, or kernel.perf_event_paranoid <= 1).
set -euo pipefail
cd "$(dirname "$0")/.."
wide=""
if [ "${1:-}" = "--wide" ]; then
    wide=wide
    shift
fi
seconds="${1:-40}"
scripts/install-deps.sh --test
source scripts/measure-common.sh
measure_install perf linux-perf
binary=$(measure_binary)
work=$(mktemp -d)
measure_copy_program "$binary" "$work"
measure_settings "$work/brennix.ini" "$wide"
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; rm -rf "$work"' EXIT
measure_desktop 160
measure_start_monitor "$work"

perf stat -x, -e task-clock,context-switches -p "$app" -o "$work/stat" -- sleep "$seconds"
awk -F, -v s="$seconds" '
    $3 == "task-clock" {ms = $1}
    $3 == "context-switches" {cs = $1}
    END {printf "%.3f ms of processor time and %.1f context switches per tick (%d s, all threads)\n",
                ms / s, cs / s, s}' "$work/stat"

perf record -q -g -F 20000 -p "$app" -o "$work/perf.data" -- sleep "$seconds" 2>/dev/null
echo "share by library (the kernel's part is [kernel.kallsyms]):"
perf report -i "$work/perf.data" --stdio --no-children --sort dso 2>/dev/null |
    awk '/^ +[0-9.]+%/ {printf "    %7s  %s\n", $1, $2}' | head -n 15
echo "heaviest functions:"
perf report -i "$work/perf.data" --stdio --no-children --sort dso,sym 2>/dev/null |
    awk '/^ +[0-9.]+%/ {p = $1; $1 = ""; printf "    %7s %s\n", p, substr($0, 1, 110)}' | head -n 25
kill -TERM "$app"
wait "$app" || true
