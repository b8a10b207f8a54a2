#!/usr/bin/env bash
# Runs Brennix (release build) beside conky showing a network graph of the same adapter, both
# once a second on one virtual display, and reports the processor time and resident memory
# of each over the same stretch of time.
#   scripts/measure-peer.sh [SECONDS]     (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
scripts/install-deps.sh --test
if ! command -v conky >/dev/null; then
    sudo=""
    [ "$(id -u)" = 0 ] || sudo="sudo"
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq conky-std >/dev/null
fi
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
work=$(mktemp -d)
cp build/release/brennix "$work/"
adapter=$(ls /sys/class/net | grep -v '^lo$' | head -n1)
cat >"$work/conky.conf" <<CONF
conky.config = { update_interval = 1, own_window = true, own_window_type = 'normal',
                 out_to_x = true, double_buffer = true, alignment = 'top_left',
                 minimum_width = 160, minimum_height = 67 }
conky.text = [[\${downspeedgraph $adapter 20,160}
\${upspeedgraph $adapter 20,160}
\${downspeed $adapter} \${upspeed $adapter}]]
CONF
n=130
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
pids=($!)
trap 'kill "${pids[@]}" 2>/dev/null; rm -rf "$work"' EXIT
export DISPLAY=":$n"
for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
(unset DBUS_SESSION_BUS_ADDRESS; exec icewm >/dev/null 2>&1) &
pids+=($!)
"$work/brennix" >/dev/null 2>&1 &
brennix=$!
conky -c "$work/conky.conf" >/dev/null 2>&1 &
conky=$!
pids+=("$brennix" "$conky")
sleep 5
cpu() { awk '{print $1}' "/proc/$1/schedstat"; }
rss() { awk '/VmRSS/ {print $2}' "/proc/$1/status"; }
b0=$(cpu "$brennix"); c0=$(cpu "$conky")
sleep "$seconds"
b1=$(cpu "$brennix"); c1=$(cpu "$conky")
awk -v b=$((b1 - b0)) -v c=$((c1 - c0)) -v s="$seconds" -v br="$(rss "$brennix")" -v cr="$(rss "$conky")" \
    -v a="$adapter" 'BEGIN {
        printf "adapter %s, %d s, one sample a second each\n", a, s
        printf "brennix: %.1f ms processor time = %.3f %% of one core, resident %d kB\n", b / 1e6, 100 * b / 1e9 / s, br
        printf "conky:   %.1f ms processor time = %.3f %% of one core, resident %d kB\n", c / 1e6, 100 * c / 1e9 / s, cr
        if (c > 0) printf "processor time brennix / conky: %.2f\n", b / c
    }'
kill -TERM "$brennix"
wait "$brennix" || true
