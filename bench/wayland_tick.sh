#!/usr/bin/env bash
# The monitor's cost at rest on headless sway, as a layer surface and as an X11 window on
# XWayland (BRENNIX_WAYLAND=0): CPU time and wake-ups (context switches) of the process over
# a minute of ticks, after it has settled.
#   bench/wayland_tick.sh path/to/brennix [SECONDS]
# Use an optimised build (the release preset); the test build's sanitizers cost far more.
source "$(dirname "$0")/../tests/e2e/wayland_lib.sh"
SECONDS_MEASURED="${2:-60}"
wl_setup sway 1280x720

# measure LABEL: CPU milliseconds and context switches of the running program per tick.
measure() {
    local pid="$E2E_APP" hz t0 t1 c0 c1
    hz=$(getconf CLK_TCK)
    sleep 5
    t0=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    c0=$(awk '/ctxt_switches/ {n += $2} END {print n}' "/proc/$pid/status")
    sleep "$SECONDS_MEASURED"
    t1=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    c1=$(awk '/ctxt_switches/ {n += $2} END {print n}' "/proc/$pid/status")
    awk -v l="$1" -v t=$((t1 - t0)) -v c=$((c1 - c0)) -v hz="$hz" -v s="$SECONDS_MEASURED" \
        'BEGIN {printf "%-28s CPU %.2f ms/tick (%.3f %%), %.1f wake-ups/tick\n", l, t * 1000 / hz / s, t * 100 / hz / s, c / s}'
}

COMMON=(ScreenX=1000 ScreenY=560 ScreenW=160 ScreenH=67 UpdateInterval=1000 HideCaption=TRUE
    HideBorder=TRUE AlwaysOnTop=TRUE Transparency=0)
wl_settings "${COMMON[@]}"
wl_start
measure "layer surface"
wl_stop "layer surface" >/dev/null
wl_settings "${COMMON[@]}"
BRENNIX_WAYLAND=0 wl_start
measure "X11 window on XWayland"
wl_stop "XWayland" >/dev/null
