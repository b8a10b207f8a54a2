#!/usr/bin/env bash
# Runs Brennix (release build) beside conky showing a network graph of the same adapter, both
# once a second on one virtual display with icewm, and reports the processor time and
# resident memory of each over the same stretch of time, run by run and as the median.
# For Brennix it also counts, per thread, how often the thread was put on the processor
# (wake-ups) and its context switches, per second of running.
#   scripts/measure-peer.sh [--wide] [SECONDS [RUNS]]     (defaults 60 and 3)
# --wide: a 1920 x 200 window with shading, grid lines and a level meter; conky then draws
# two 1920 x 95 graphs. BRENNIX=path measures that binary instead of building one.
set -euo pipefail
cd "$(dirname "$0")/.."
wide=0
if [ "${1:-}" = "--wide" ]; then
    wide=1
    shift
fi
seconds="${1:-60}"
runs="${2:-3}"
scripts/install-deps.sh --test
if ! command -v conky >/dev/null; then
    sudo=""
    [ "$(id -u)" = 0 ] || sudo="sudo"
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq conky-std >/dev/null
fi
source scripts/measure-common.sh
binary=$(measure_binary)
work=$(mktemp -d)
cp "$binary" "$work/brennix"
adapter=$(ls /sys/class/net | grep -v '^lo$' | head -n1)
graph="20,160"
if [ "$wide" = 1 ]; then
    graph="95,1920"
fi
cat >"$work/conky.conf" <<CONF
conky.config = { update_interval = 1, own_window = true, own_window_type = 'normal',
                 out_to_x = true, double_buffer = true, alignment = 'top_left',
                 minimum_width = 160, minimum_height = 67 }
conky.text = [[\${downspeedgraph $adapter $graph}
\${upspeedgraph $adapter $graph}
\${downspeed $adapter} \${upspeed $adapter}]]
CONF
write_settings() { measure_settings "$work/brennix.ini" "$([ "$wide" = 1 ] && echo wide)"; }
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; rm -rf "$work"' EXIT
measure_desktop 130

cpu() { awk '{print $1}' "/proc/$1/schedstat"; }
rss() { awk '/VmRSS/ {print $2}' "/proc/$1/status"; }
# One line per thread: name, times put on the processor, voluntary + involuntary switches.
threads() {
    for t in /proc/"$1"/task/*; do
        printf '%s:%s %s %s\n' "$(tr ' ' _ <"$t/comm")" "${t##*/}" "$(awk '{print $3}' "$t/schedstat")" \
            "$(awk '/ctxt_switches/ {s += $2} END {print s}' "$t/status")"
    done | sort
}
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

results="$work/results"
: >"$results"
echo "adapter $adapter, $runs runs of $seconds s, one sample a second each$([ "$wide" = 1 ] && echo ', wide window')"
for run in $(seq 1 "$runs"); do
    write_settings
    "$work/brennix" >/dev/null 2>&1 &
    brennix=$!
    conky -c "$work/conky.conf" >/dev/null 2>&1 &
    conky=$!
    sleep 5
    b0=$(cpu "$brennix")
    c0=$(cpu "$conky")
    threads "$brennix" >"$work/threads0"
    sleep "$seconds"
    b1=$(cpu "$brennix")
    c1=$(cpu "$conky")
    threads "$brennix" >"$work/threads1"
    br=$(rss "$brennix")
    cr=$(rss "$conky")
    kill -TERM "$brennix" "$conky"
    wait "$brennix" "$conky" || true
    awk -v b=$((b1 - b0)) -v c=$((c1 - c0)) -v br="$br" -v cr="$cr" -v r="$run" 'BEGIN {
        printf "run %d: brennix %.1f ms, %d kB; conky %.1f ms, %d kB; ratio %.2f\n",
               r, b / 1e6, br, c / 1e6, cr, b / c
        printf "%f %f %d %d %f\n", b / 1e6, c / 1e6, br, cr, b / c >> "/dev/stderr"
    }' 2>>"$results"
    join "$work/threads0" "$work/threads1" 2>/dev/null |
        awk -v s="$seconds" '{printf "    thread %-22s %5.2f wake-ups/s %5.2f switches/s\n", $1, ($4 - $2) / s, ($5 - $3) / s}'
done
for column in 1 2 3 4 5; do
    eval "m$column=$(awk -v c=$column '{print $c}' "$results" | median)"
done
awk -v s="$seconds" -v b="$m1" -v c="$m2" -v br="$m3" -v cr="$m4" -v r="$m5" 'BEGIN {
    printf "median brennix: %.1f ms = %.3f %% of one core, resident %d kB\n", b, 100 * b / 1e3 / s, br
    printf "median conky:   %.1f ms = %.3f %% of one core, resident %d kB\n", c, 100 * c / 1e3 / s, cr
    printf "median processor time brennix / conky: %.2f\n", r
}'
